/*
 * Paints the strip as RGBA bytes, one band per palette entry in the colour PaletteColor gives; a
 * direct-colour texture returns the zeroed strip untouched.
 */
#include "txdview/core/PaletteStrip.h"

#include "txdview/core/ColourRules.h"

namespace txdview {

std::vector<uint8_t> MakePaletteStrip(const CurrentTexture& texture, bool alphaView, bool brighten) {
  std::vector<uint8_t> strip(kPaletteStripWidth * kPaletteStripHeight * 4, 0);
  if (texture.DirectColour()) return strip;
  // Any depth other than 4 takes one-pixel bands, so band i covers x from i * bandWidth; e.g.
  // entry 3 of a 4-bit palette fills x 48 to 63.
  const int bandWidth = texture.depth == 4 ? 16 : 1;
  const int bands = kPaletteStripWidth / bandWidth;
  for (int i = 0; i < bands; ++i) {
    const Rgb c = PaletteColor(texture.palette[static_cast<size_t>(i)], alphaView, brighten);
    for (int y = 0; y < kPaletteStripHeight - 1; ++y) {
      for (int x = i * bandWidth; x < (i + 1) * bandWidth; ++x) {
        uint8_t* px = &strip[static_cast<size_t>((y * kPaletteStripWidth + x) * 4)];
        px[0] = c.r;
        px[1] = c.g;
        px[2] = c.b;
        px[3] = 255;
      }
    }
  }
  return strip;
}

}  // namespace txdview
