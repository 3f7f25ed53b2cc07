#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace txd {

// Writes bytes to path through a temporary file in the same folder and a
// rename, so a failed write never leaves a half file in place of the old one.
// Throws EFCreateError with the system's reason.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace txd
