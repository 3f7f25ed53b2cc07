#include "txdview/core/IndexedImage.h"

namespace txdview {

namespace {

template <typename PixelOf>
std::vector<uint8_t> MakeFourByteRows(const CurrentTexture& t, PixelOf pixelOf) {
  std::vector<uint8_t> out(static_cast<size_t>(t.Width) * t.Height * 4);
  if (out.empty()) return out;  // a zero width must not walk billions of empty rows
  size_t k = 0;
  for (uint32_t y = 0; y < t.Height; ++y) {
    for (uint32_t x = 0; x < t.Width; ++x) {
      const auto px = pixelOf(t.At(x, y));
      for (uint8_t b : px) out[k++] = b;
    }
  }
  return out;
}

}  // namespace

IndexedImage MakeIndexedImage(const CurrentTexture& texture, bool alphaView, bool brighten) {
  IndexedImage image;
  image.Width = texture.Width;
  image.Height = texture.Height;
  image.Palette = BuildIndexPalette(texture, alphaView, brighten);
  image.Indices.resize(static_cast<size_t>(texture.Width) * texture.Height);
  if (image.Indices.empty()) return image;  // a zero width must not walk billions of empty rows
  for (uint32_t y = 0; y < texture.Height; ++y) {
    uint8_t* row = image.Indices.data() + static_cast<size_t>(y) * texture.Width;
    for (uint32_t x = 0; x < texture.Width; ++x) row[x] = texture.At(x, y);
  }
  return image;
}

std::vector<uint8_t> MakeBgraPixels(const CurrentTexture& texture, bool brighten) {
  std::array<std::array<uint8_t, 4>, 256> table;
  for (size_t i = 0; i < 256; ++i) table[i] = TgaPixel(texture.Palette[i], brighten);
  return MakeFourByteRows(texture, [&](uint8_t index) { return table[index]; });
}

std::vector<uint8_t> MakeRgbaPixels(const CurrentTexture& texture, bool brighten) {
  std::array<std::array<uint8_t, 4>, 256> table;
  for (size_t i = 0; i < 256; ++i) {
    const auto bgra = TgaPixel(texture.Palette[i], brighten);
    table[i] = {bgra[2], bgra[1], bgra[0], bgra[3]};
  }
  return MakeFourByteRows(texture, [&](uint8_t index) { return table[index]; });
}

}  // namespace txdview
