#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "txdview/core/TextureDecoder.h"
#include "txdview/tools/SampleDictionary.h"

namespace txdtest {

using txdview::sample::StoredTexture;

// A picture whose pixel at (x, y) is f(x, y) and whose palette entry i is
// (i, 255 - i, i / 2, alpha(i)).
template <typename F>
txdview::CurrentTexture Picture(uint32_t width, uint32_t height, uint32_t depth, F f) {
  txdview::CurrentTexture p;
  p.Width = width;
  p.Height = height;
  p.Depth = depth;
  p.Pixels.assign(static_cast<size_t>(width) * height, 0);
  for (uint32_t x = 0; x < width; ++x)
    for (uint32_t y = 0; y < height; ++y) p.At(x, y) = static_cast<uint8_t>(f(x, y));
  for (int i = 0; i < 256; ++i) {
    p.Palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                         static_cast<uint8_t>(i / 2), static_cast<uint8_t>(i % 129)};
  }
  return p;
}

// A stored texture with the given raw image and palette bytes.
inline StoredTexture Raw(const std::string& name, const std::string& mask, uint32_t width, uint32_t height,
                         uint32_t depth, std::vector<uint8_t> image, std::vector<uint8_t> palette) {
  StoredTexture t;
  t.Name = name;
  t.Mask = mask;
  t.Width = width;
  t.Height = height;
  t.Depth = depth;
  t.Image = std::move(image);
  t.Palette = std::move(palette);
  return t;
}

inline StoredTexture Flat(const std::string& name, const std::string& mask, uint32_t depth = 8) {
  return txdview::sample::StorePlain(name, mask, Picture(16, 8, depth, [](uint32_t x, uint32_t y) { return (x + y) % 16; }));
}

}  // namespace txdtest
