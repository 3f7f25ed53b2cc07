#include "txdview/core/RgbImage.h"

namespace txdview {

RgbImage MakeRgbImage(const CurrentTexture& texture) {
  RgbImage image;
  image.Width = texture.Width;
  image.Height = texture.Height;
  const size_t cells = static_cast<size_t>(texture.Width) * texture.Height;
  image.Pixels.assign(cells * 3, 0);
  if (texture.Colours.size() != cells) return image;  // not decoded: black, never a read past the colours
  for (size_t i = 0; i < cells; ++i) {
    const PaletteEntry& c = texture.Colours[i];
    image.Pixels[i * 3] = c[0];
    image.Pixels[i * 3 + 1] = c[1];
    image.Pixels[i * 3 + 2] = c[2];
  }
  return image;
}

}  // namespace txdview
