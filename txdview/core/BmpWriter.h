#pragma once

#include <cstdint>
#include <vector>

#include "txdview/core/IndexedImage.h"

namespace txdview {

// An uncompressed 8-bit Windows bitmap (bottom-up rows, 256-entry colour
// table = the image's palette, pixel values = palette indices).
std::vector<uint8_t> EncodeBmp(const IndexedImage& image);

}  // namespace txdview
