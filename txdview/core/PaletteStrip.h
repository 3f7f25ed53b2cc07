#pragma once

#include <cstdint>
#include <vector>

#include "txdview/core/TextureDecoder.h"

namespace txdview {

inline constexpr int kPaletteStripWidth = 256;
inline constexpr int kPaletteStripHeight = 10;

// The palette strip as RGBA rows (256 x 10). A 4-bit texture gets 16 bands
// of 16 pixels, an 8-bit one 256 one-pixel lines; rows 0 to 8 are drawn and
// row 9 stays transparent. A 32-bit texture has no palette: its strip stays
// empty (all transparent).
std::vector<uint8_t> MakePaletteStrip(const CurrentTexture& texture, bool alphaView, bool brighten);

}  // namespace txdview
