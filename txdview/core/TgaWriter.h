#pragma once

#include <cstdint>
#include <vector>

#include "txdview/core/TextureDecoder.h"

namespace txdview {

// Uncompressed 32-bit Targa, first row at the top, with 8 alpha bits: the
// palette colours and the (optionally brightened) alpha of every pixel.
// Throws EImageWrite for a picture wider or taller than 65535 pixels.
std::vector<uint8_t> EncodeTga(const CurrentTexture& texture, bool brighten);

}  // namespace txdview
