#pragma once

#include <cstdint>
#include <vector>

#include "txdview/core/IndexedImage.h"
#include "txdview/core/RgbImage.h"
#include "txdview/core/ShownImage.h"

namespace txdview {

// An uncompressed 8-bit Windows bitmap (bottom-up rows, 256-entry colour
// table = the image's palette, pixel values = palette indices).
std::vector<uint8_t> EncodeBmp(const IndexedImage& image);
// An uncompressed 24-bit Windows bitmap: a true-colour picture has no
// palette an 8-bit bitmap could hold.
std::vector<uint8_t> EncodeBmp(const RgbImage& image);
std::vector<uint8_t> EncodeBmp(const ShownImage& image);

}  // namespace txdview
