#pragma once

#include <array>
#include <cstdint>

#include "txdview/core/TextureDecoder.h"

namespace txdview {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

using IndexPalette = std::array<Rgb, 256>;

// Maps the console's alpha range (128 = opaque) onto 0..255: 0 stays 0,
// a becomes 2a - 1, and anything above 128 saturates at 255.
uint8_t BrightenAlpha(uint8_t alpha);

// Alpha after the optional brightening.
inline uint8_t ShownAlpha(uint8_t alpha, bool brighten) { return brighten ? BrightenAlpha(alpha) : alpha; }

// The display colour of a palette entry: its colour, or grey of its alpha in
// the alpha view.
Rgb PaletteColor(const PaletteEntry& entry, bool alphaView, bool brighten);

// The 256 display colours of the texture's palette.
IndexPalette BuildIndexPalette(const CurrentTexture& texture, bool alphaView, bool brighten);

// Blue, green, red, alpha of a palette entry for 32-bit outputs; the colour
// is never replaced by the alpha here.
std::array<uint8_t, 4> TgaPixel(const PaletteEntry& entry, bool brighten);

}  // namespace txdview
