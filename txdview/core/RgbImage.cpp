/*
 * Copies the red, green and blue of each entry in a texture's Colours into a packed
 * three-byte-per-pixel picture and drops alpha.
 */
#include "txdview/core/RgbImage.h"

namespace txdview {

RgbImage MakeRgbImage(const CurrentTexture& texture) {
  RgbImage image;
  image.width = texture.width;
  image.height = texture.height;
  const size_t cells = static_cast<size_t>(texture.width) * texture.height;
  image.pixels.assign(cells * 3, 0);
  if (texture.colours.size() != cells) return image;  // not decoded: black, never a read past the colours
  for (size_t i = 0; i < cells; ++i) {
    const PaletteEntry& c = texture.colours[i];
    // Colours and the picture share row order, so entry i fills bytes 3i to 3i+2; for example, i =
    // 2 fills bytes 6, 7 and 8.
    image.pixels[i * 3] = c[0];
    image.pixels[i * 3 + 1] = c[1];
    image.pixels[i * 3 + 2] = c[2];
  }
  return image;
}

}  // namespace txdview
