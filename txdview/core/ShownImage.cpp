#include "txdview/core/ShownImage.h"

#include "txdview/core/ColourRules.h"

namespace txdview {

namespace {

// Index i of the ramp is grey i, so each pixel's index is its shown alpha.
IndexedImage MakeAlphaRampImage(const CurrentTexture& texture, bool brighten) {
  IndexedImage image;
  image.width = texture.width;
  image.height = texture.height;
  for (size_t i = 0; i < image.palette.size(); ++i) {
    const auto grey = static_cast<uint8_t>(i);
    image.palette[i] = {grey, grey, grey};
  }
  const size_t cells = static_cast<size_t>(texture.width) * texture.height;
  image.indices.assign(cells, 0);
  if (texture.colours.size() != cells) return image;
  for (size_t i = 0; i < cells; ++i) image.indices[i] = ShownAlpha(texture.colours[i][3], brighten);
  return image;
}

}  // namespace

ShownImage MakeShownImage(const CurrentTexture& texture, bool alphaView, bool brighten) {
  brighten = brighten && texture.ConsoleAlpha();  // PC alphas already use the full range
  if (!texture.DirectColour()) return MakeIndexedImage(texture, alphaView, brighten);
  if (alphaView) return MakeAlphaRampImage(texture, brighten);
  return MakeRgbImage(texture);
}

}  // namespace txdview
