#pragma once

#include <cstdint>
#include <vector>

#include "txdview/core/TextureDecoder.h"

namespace txdview {

// A true-colour picture in row order, R, G, B per pixel: the colour view of
// a 32-bit texture, which has no palette to index.
struct RgbImage {
  uint32_t Width = 0;
  uint32_t Height = 0;
  std::vector<uint8_t> Pixels;  // Pixels[(y * Width + x) * 3 + channel]

  bool Empty() const { return Width == 0 || Height == 0; }
};

// The colours of a 32-bit texture; alpha is not part of the colour view.
RgbImage MakeRgbImage(const CurrentTexture& texture);

}  // namespace txdview
