#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Zeroes what each row of a pixel buffer holds beyond its pixels: the unused
// low bits of the last pixel byte (pixels are packed high bit first, as
// bitmap files store them) and the bytes up to the row's end. A picture
// loader leaves them as whatever memory held, and a bitmap file written from
// the buffer would carry that along.
void ZeroRowPadding(uint8_t* bits, size_t bytesPerLine, int64_t rows, int64_t usedBitsPerRow);

}  // namespace engine
