#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Internals shared by the portable and the accelerated CRC-32 paths.
namespace sysdata::crc32_detail {

inline constexpr uint32_t kPolynomial = 0xEDB88320u;

// Table t[k][b]: the CRC of byte b followed by k zero bytes, so sixteen
// input bytes can be folded in with sixteen independent look-ups.
using SlicingTables = std::array<std::array<uint32_t, 256>, 16>;
const SlicingTables& Tables();

// Folds 16-byte blocks with PCLMULQDQ; processes a multiple of 16 bytes
// (at least 64) and returns the updated value. Only call when
// ClmulAvailable() is true.
uint32_t FoldClmul(uint32_t value, const uint8_t* bytes, size_t count);
bool ClmulAvailable();

}  // namespace sysdata::crc32_detail
