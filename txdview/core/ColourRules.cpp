/*
 * Turns palette entries into display colours and 32-bit output pixels, applying the optional alpha
 * brightening through ShownAlpha.
 */
#include "txdview/core/ColourRules.h"

namespace txdview {

uint8_t BrightenAlpha(uint8_t alpha) {
  if (alpha == 0) return 0;
  if (alpha >= 128) return 255;  // values above the console's opaque 128 stay opaque
  // This doubles the console range: 64 becomes 127 and 127 becomes 253.
  return static_cast<uint8_t>(2 * alpha - 1);
}

Rgb PaletteColor(const PaletteEntry& entry, bool alphaView, bool brighten) {
  if (alphaView) {
    const uint8_t a = ShownAlpha(entry[3], brighten);
    return {a, a, a};
  }
  return {entry[0], entry[1], entry[2]};
}

IndexPalette BuildIndexPalette(const CurrentTexture& texture, bool alphaView, bool brighten) {
  IndexPalette palette;
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = PaletteColor(texture.palette[i], alphaView, brighten);
  return palette;
}

std::array<uint8_t, 4> TgaPixel(const PaletteEntry& entry, bool brighten) {
  // Entry bytes are red, green, blue and alpha, so the first three are reversed.
  return {entry[2], entry[1], entry[0], ShownAlpha(entry[3], brighten)};
}

}  // namespace txdview
