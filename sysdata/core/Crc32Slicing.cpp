/*
 * Computes a reflected CRC-32 in software: compile-time tables let the main loop fold sixteen
 * bytes per step, and a byte loop finishes the tail. The value is not inverted on entry or on
 * return, so a running CRC can be passed through several calls unchanged.
 */
#include "sysdata/core/CRC.h"
#include "sysdata/core/Crc32Detail.h"

#include <bit>
#include <cstring>

namespace sysdata::crc32_detail {

namespace {

constexpr SlicingTables BuildTables() {
  SlicingTables t{};
  for (uint32_t b = 0; b < 256; ++b) {
    uint32_t c = b;
    // Eight shift-and-fold steps with the reflected polynomial give the CRC of one byte.
    for (int i = 0; i < 8; ++i) c = (c >> 1) ^ ((c & 1u) ? kPolynomial : 0u);
    t[0][b] = c;
  }
  for (size_t k = 1; k < t.size(); ++k)
    for (uint32_t b = 0; b < 256; ++b) t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFFu];
  return t;
}

constexpr SlicingTables kTables = BuildTables();

inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

}  // namespace

const SlicingTables& Tables() { return kTables; }

}  // namespace sysdata::crc32_detail

namespace sysdata {

uint32_t Crc32AddPortable(uint32_t value, const void* bytes, size_t count) {
  using crc32_detail::kTables;
  const auto* p = static_cast<const uint8_t*>(bytes);
  uint32_t c = value;
  while (count >= 16) {
    const uint32_t w0 = crc32_detail::Load32(p) ^ c;
    const uint32_t w1 = crc32_detail::Load32(p + 4);
    const uint32_t w2 = crc32_detail::Load32(p + 8);
    const uint32_t w3 = crc32_detail::Load32(p + 12);
    // The first byte of the block is w0's low byte, and fifteen more bytes follow it, so it uses
    // table 15. The last byte, the top of w3, uses table 0.
    c = kTables[15][w0 & 0xFF] ^ kTables[14][(w0 >> 8) & 0xFF] ^ kTables[13][(w0 >> 16) & 0xFF] ^
        kTables[12][w0 >> 24] ^ kTables[11][w1 & 0xFF] ^ kTables[10][(w1 >> 8) & 0xFF] ^
        kTables[9][(w1 >> 16) & 0xFF] ^ kTables[8][w1 >> 24] ^ kTables[7][w2 & 0xFF] ^
        kTables[6][(w2 >> 8) & 0xFF] ^ kTables[5][(w2 >> 16) & 0xFF] ^ kTables[4][w2 >> 24] ^
        kTables[3][w3 & 0xFF] ^ kTables[2][(w3 >> 8) & 0xFF] ^ kTables[1][(w3 >> 16) & 0xFF] ^
        kTables[0][w3 >> 24];
    p += 16;
    count -= 16;
  }
  while (count--) c = (c >> 8) ^ kTables[0][(c ^ *p++) & 0xFF];
  return c;
}

}  // namespace sysdata
