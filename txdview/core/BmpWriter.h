#pragma once

#include <cstdint>
#include <vector>

#include "IndexedImage.h"

namespace txd {

// An uncompressed 8-bit Windows bitmap (bottom-up rows, 256-entry colour
// table = the image's palette, pixel values = palette indices).
std::vector<uint8_t> EncodeBmp(const IndexedImage& image);

}  // namespace txd
