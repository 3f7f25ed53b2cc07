#pragma once

#include <cstdint>

namespace txdview {

// Widening of the short colour fields of PC rasters to 8 bits, as the
// graphics hardware does it: the high bits are repeated into the low ones,
// so 0 stays 0, the largest value becomes 255, and every value is within 1
// of v * 255 / max.
inline uint8_t Expand4(uint32_t v) { return static_cast<uint8_t>((v & 0x0F) * 17); }
inline uint8_t Expand5(uint32_t v) { return static_cast<uint8_t>(((v & 0x1F) << 3) | ((v & 0x1F) >> 2)); }
inline uint8_t Expand6(uint32_t v) { return static_cast<uint8_t>(((v & 0x3F) << 2) | ((v & 0x3F) >> 4)); }

}  // namespace txdview
