#pragma once

#include <cstdint>
#include <vector>

#include "txdview/core/IndexedImage.h"
#include "txdview/core/RgbImage.h"
#include "txdview/core/ShownImage.h"

namespace txdview {

// JFIF of the image's colours at quality 100, every other encoder setting at
// libjpeg's defaults. Throws EImageWrite when libjpeg refuses the image
// (e.g. an empty one).
std::vector<uint8_t> EncodeJpeg(const IndexedImage& image);
std::vector<uint8_t> EncodeJpeg(const RgbImage& image);
std::vector<uint8_t> EncodeJpeg(const ShownImage& image);

}  // namespace txdview
