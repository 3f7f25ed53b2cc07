#pragma once

#include <cstddef>
#include <string>

#include "txdview/core/TextureDecoder.h"

namespace txdview {

// The status line after a texture was shown: "Texture 2 loaded within 0.01
// seconds. Palette offset: 1234; Image offset: 456". A 32-bit texture has no
// palette, so "32bit direct colour" stands in place of its offset; a PC
// texture names its format there ("Format DXT1"), before the palette
// offset when it has one.
std::string TextureLoadedStatus(size_t index, const std::string& seconds, const DecodeOffsets& offsets);

}  // namespace txdview
