#pragma once

#include <cstdint>
#include <vector>

#include "txdview/core/TextureDecoder.h"

namespace txdview {

// A true-colour picture in row order, R, G, B per pixel: the colour view of
// a 32-bit texture, which has no palette to index.
struct RgbImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;  // pixels[(y * width + x) * 3 + channel]

  bool Empty() const { return width == 0 || height == 0; }
};

// The colours of a 32-bit texture; alpha is not part of the colour view.
RgbImage MakeRgbImage(const CurrentTexture& texture);

}  // namespace txdview
