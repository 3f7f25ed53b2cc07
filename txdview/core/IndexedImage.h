#pragma once

#include <cstdint>
#include <vector>

#include "txdview/core/ColourRules.h"
#include "txdview/core/TextureDecoder.h"

namespace txdview {

// An 8-bit palettised picture in row order: what the viewer shows and what
// the bitmap and JPEG exports write.
struct IndexedImage {
  uint32_t width = 0;
  uint32_t height = 0;
  IndexPalette palette{};
  std::vector<uint8_t> indices;  // indices[y * width + x]

  bool Empty() const { return width == 0 || height == 0; }
};

// The picture of a paletted texture (a 32-bit one goes through
// MakeShownImage).
IndexedImage MakeIndexedImage(const CurrentTexture& texture, bool alphaView, bool brighten);

// Row-ordered RGBA (for PNG) and BGRA (for Targa) pixels of the texture, by
// the Targa colour rule; a 32-bit texture's own colours take the place of
// its palette's. PC alphas are never brightened.
std::vector<uint8_t> MakeRgbaPixels(const CurrentTexture& texture, bool brighten);
std::vector<uint8_t> MakeBgraPixels(const CurrentTexture& texture, bool brighten);

}  // namespace txdview
