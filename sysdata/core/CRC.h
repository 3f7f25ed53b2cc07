#pragma once

#include <cstddef>
#include <cstdint>

namespace sysdata {

// Bit-reflected CRC-32 with polynomial EDB88320 (IEEE 802.3, zlib).
// The caller starts with 0xFFFFFFFF, feeds the bytes in any number of
// pieces and complements the final value.
uint32_t Crc32Add(uint32_t value, const void* bytes, size_t count);

// The portable table-driven path, always available; exposed so tests can
// check the accelerated path against it.
uint32_t Crc32AddPortable(uint32_t value, const void* bytes, size_t count);

// True when the running CPU takes the carry-less multiplication path.
bool Crc32UsesClmul();

}  // namespace sysdata
