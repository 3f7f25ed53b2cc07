/*
 * Clears, row by row and in place, every bit of a packed pixel buffer after the first
 * usedBitsPerRow bits of each row.
 */
#include "engine/core/RowPadding.h"

#include <algorithm>
#include <cstring>

namespace engine {

void ZeroRowPadding(uint8_t* bits, size_t bytesPerLine, int64_t rows, int64_t usedBitsPerRow) {
  if (!bits || rows <= 0 || usedBitsPerRow < 0) return;
  const size_t fullBytes = std::min(bytesPerLine, static_cast<size_t>(usedBitsPerRow / 8));
  const int tailBits = static_cast<int>(usedBitsPerRow % 8);
  for (int64_t row = 0; row < rows; ++row) {
    uint8_t* line = bits + static_cast<size_t>(row) * bytesPerLine;
    size_t from = fullBytes;
    if (tailBits != 0 && from < bytesPerLine) {
      // Keeps the top tailBits bits: with 3 used bits the mask 0xFF << 5 narrows to 0xE0, clearing
      // the low five.
      line[from] &= static_cast<uint8_t>(0xFF << (8 - tailBits));
      ++from;
    }
    if (from < bytesPerLine) std::memset(line + from, 0, bytesPerLine - from);
  }
}

}  // namespace engine
