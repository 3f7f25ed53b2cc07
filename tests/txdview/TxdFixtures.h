#pragma once

#include <algorithm>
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
  p.width = width;
  p.height = height;
  p.depth = depth;
  p.pixels.assign(static_cast<size_t>(width) * height, 0);
  for (uint32_t x = 0; x < width; ++x)
    for (uint32_t y = 0; y < height; ++y) p.At(x, y) = static_cast<uint8_t>(f(x, y));
  for (int i = 0; i < 256; ++i) {
    p.palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                         static_cast<uint8_t>(i / 2), static_cast<uint8_t>(i % 129)};
  }
  return p;
}

// A stored texture with the given raw image and palette bytes.
inline StoredTexture Raw(const std::string& name, const std::string& mask, uint32_t width, uint32_t height,
                         uint32_t depth, std::vector<uint8_t> image, std::vector<uint8_t> palette) {
  StoredTexture t;
  t.name = name;
  t.mask = mask;
  t.width = width;
  t.height = height;
  t.depth = depth;
  t.image = std::move(image);
  t.palette = std::move(palette);
  return t;
}

// A record whose header declares the fixed layout's size, whatever bytes it
// holds: a claim the file may not back.
inline StoredTexture DeclaringLayout(StoredTexture t) {
  t.declaredSizeOverride = static_cast<uint32_t>(80 + txdview::PixelByteCount(t.width, t.height, t.depth));
  return t;
}

// The console's storage order written as index maps, independently of the
// decoder's in-place steps: the pixel shown at (x, y) is the one read at
// (StoredColumn(x, y), StoredRow(y)), and reading takes row pairs column by
// column. Widths are whole 16-column blocks, heights whole 8-row blocks.
inline uint32_t StoredRow(uint32_t y) { return y % 4 == 1 ? y + 1 : y % 4 == 2 ? y - 1 : y; }
inline uint32_t StoredColumn(uint32_t x, uint32_t y) {
  const uint32_t i = x % 16;
  const uint32_t sorted = x - i + (i < 8 ? 2 * i : 2 * (i - 8) + 1);
  return (y % 8 >= 2 && y % 8 <= 5) ? sorted ^ 8u : sorted;
}

// The stored bytes of a 4- or 8-bit picture in that order. padded: 4-bit of
// height 16 as the fixed layout stores it, Width bytes of padding (0xEE)
// after every row pair.
inline std::vector<uint8_t> StoredImage(const txdview::CurrentTexture& p, bool padded = false) {
  const uint32_t w = p.width;
  const size_t pairBytes = p.depth == 8 ? size_t{w} * 2 : padded ? size_t{w} * 2 : w;
  std::vector<uint8_t> bytes(pairBytes * (p.height / 2), 0);
  if (p.depth == 4 && padded) {
    for (size_t pair = 0; pair < bytes.size(); pair += pairBytes) std::fill_n(bytes.begin() + pair + w, w, 0xEE);
  }
  for (uint32_t y = 0; y < p.height; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t sx = StoredColumn(x, y), sy = StoredRow(y);
      const size_t pair = (sy / 2) * pairBytes;
      if (p.depth == 8) {
        bytes[pair + 2 * sx + sy % 2] = p.At(x, y);
      } else {
        uint8_t& b = bytes[pair + sx];
        b = static_cast<uint8_t>(sy % 2 ? (b & 0x0F) | (p.At(x, y) << 4) : (b & 0xF0) | (p.At(x, y) & 0x0F));
      }
    }
  }
  return bytes;
}

// The stored palette: at depth 8 entries 8 to 15 and 16 to 23 of every
// group of 32 trade places.
inline std::vector<uint8_t> StoredPalette(const txdview::CurrentTexture& p) {
  const size_t entries = p.depth == 4 ? 16 : 256;
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < entries; ++i) {
    size_t from = i;
    if (p.depth == 8 && i % 32 >= 8 && i % 32 < 24) from = i % 32 < 16 ? i + 8 : i - 8;
    bytes.insert(bytes.end(), p.palette[from].begin(), p.palette[from].end());
  }
  return bytes;
}

inline StoredTexture Flat(const std::string& name, const std::string& mask, uint32_t depth = 8) {
  return txdview::sample::StorePlain(name, mask,
                                     Picture(16, 8, depth, [](uint32_t x, uint32_t y) { return (x + y) % 16; }));
}

}  // namespace txdtest
