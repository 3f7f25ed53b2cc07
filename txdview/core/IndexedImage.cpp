#include "txdview/core/IndexedImage.h"

namespace txdview {

namespace {

// The 4 output bytes of a console colour, in the order the format wants.
using FourBytes = std::array<uint8_t, 4>;
FourBytes Bgra(const PaletteEntry& colour, bool brighten) { return TgaPixel(colour, brighten); }
FourBytes Rgba(const PaletteEntry& colour, bool brighten) {
  const auto bgra = TgaPixel(colour, brighten);
  return {bgra[2], bgra[1], bgra[0], bgra[3]};
}

template <typename Convert>
std::vector<uint8_t> MakeFourByteRows(const CurrentTexture& t, bool brighten, Convert convert) {
  brighten = brighten && t.ConsoleAlpha();  // PC alphas already use the full range
  const size_t cells = static_cast<size_t>(t.width) * t.height;
  std::vector<uint8_t> out(cells * 4);
  if (out.empty()) return out;  // a zero width must not walk billions of empty rows
  size_t k = 0;
  if (t.DirectColour()) {
    if (t.colours.size() != cells) return out;
    for (const PaletteEntry& colour : t.colours) {
      for (uint8_t b : convert(colour, brighten)) out[k++] = b;
    }
    return out;
  }
  if (t.pixels.size() != cells) return out;
  std::array<FourBytes, 256> table;
  for (size_t i = 0; i < 256; ++i) table[i] = convert(t.palette[i], brighten);
  for (uint32_t y = 0; y < t.height; ++y) {
    for (uint32_t x = 0; x < t.width; ++x) {
      for (uint8_t b : table[t.At(x, y)]) out[k++] = b;
    }
  }
  return out;
}

}  // namespace

IndexedImage MakeIndexedImage(const CurrentTexture& texture, bool alphaView, bool brighten) {
  IndexedImage image;
  image.width = texture.width;
  image.height = texture.height;
  image.palette = BuildIndexPalette(texture, alphaView, brighten);
  image.indices.resize(static_cast<size_t>(texture.width) * texture.height);
  if (image.indices.empty()) return image;                          // a zero width must not walk billions of empty rows
  if (texture.pixels.size() != image.indices.size()) return image;  // no grid decoded
  for (uint32_t y = 0; y < texture.height; ++y) {
    uint8_t* row = image.indices.data() + static_cast<size_t>(y) * texture.width;
    for (uint32_t x = 0; x < texture.width; ++x) row[x] = texture.At(x, y);
  }
  return image;
}

std::vector<uint8_t> MakeBgraPixels(const CurrentTexture& texture, bool brighten) {
  return MakeFourByteRows(texture, brighten, Bgra);
}

std::vector<uint8_t> MakeRgbaPixels(const CurrentTexture& texture, bool brighten) {
  return MakeFourByteRows(texture, brighten, Rgba);
}

}  // namespace txdview
