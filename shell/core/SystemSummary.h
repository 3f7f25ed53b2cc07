#pragma once

#include <cstdint>

namespace shell {

// Installed physical memory in KiB, 0 when the system does not tell.
uint64_t PhysicalMemoryKB();

}  // namespace shell
