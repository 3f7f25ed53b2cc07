#pragma once

#include <cstdint>
#include <vector>

#include "txdview/core/TextureDecoder.h"

namespace txdview {

// 32-bit RGBA PNG: palette colours and the (optionally brightened) alpha,
// the same pixels as the Targa export. Throws EImageWrite when libpng
// refuses the image (e.g. an empty one).
std::vector<uint8_t> EncodePng(const CurrentTexture& texture, bool brighten);

}  // namespace txdview
