#include "txdview/core/DxtDecoder.h"

#include "txdview/core/ColourBits.h"

namespace txdview {

namespace {

uint32_t U16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return U16(p) | (U16(p + 2) << 16); }

uint8_t Mix(uint32_t a, uint32_t wa, uint32_t b, uint32_t wb) {
  const uint32_t sum = wa + wb;
  return static_cast<uint8_t>((a * wa + b * wb + sum / 2) / sum);
}

PaletteEntry Colour565(uint32_t v) { return {Expand5(v >> 11), Expand6(v >> 5), Expand5(v), 255}; }

PaletteEntry MixColour(const PaletteEntry& a, uint32_t wa, const PaletteEntry& b, uint32_t wb) {
  return {Mix(a[0], wa, b[0], wb), Mix(a[1], wa, b[1], wb), Mix(a[2], wa, b[2], wb), 255};
}

// The colour half of a block. DXT1 blocks whose first colour is not above
// the second have three colours and transparent black; DXT3 and DXT5 always
// use four.
void DecodeColours(const uint8_t* block, bool oneBitAlpha, std::array<PaletteEntry, 16>& out) {
  const uint32_t v0 = U16(block);
  const uint32_t v1 = U16(block + 2);
  std::array<PaletteEntry, 4> colours;
  colours[0] = Colour565(v0);
  colours[1] = Colour565(v1);
  if (v0 > v1 || !oneBitAlpha) {
    colours[2] = MixColour(colours[0], 2, colours[1], 1);
    colours[3] = MixColour(colours[0], 1, colours[1], 2);
  } else {
    colours[2] = MixColour(colours[0], 1, colours[1], 1);
    colours[3] = {0, 0, 0, 0};
  }
  const uint32_t indices = U32(block + 4);
  for (int i = 0; i < 16; ++i) out[static_cast<size_t>(i)] = colours[(indices >> (2 * i)) & 3];
}

// 4-bit alphas, pixel 0 in the low nibble of the first byte.
void DecodeExplicitAlpha(const uint8_t* block, std::array<PaletteEntry, 16>& out) {
  for (size_t i = 0; i < 16; ++i) out[i][3] = Expand4(block[i / 2] >> (4 * (i % 2)));
}

// Two alphas and 3-bit codes: six alphas between them, or four and the
// fixed 0 and 255 when the first is not above the second.
void DecodeInterpolatedAlpha(const uint8_t* block, std::array<PaletteEntry, 16>& out) {
  const uint32_t a0 = block[0];
  const uint32_t a1 = block[1];
  std::array<uint8_t, 8> alphas{static_cast<uint8_t>(a0), static_cast<uint8_t>(a1)};
  if (a0 > a1) {
    for (uint32_t k = 1; k <= 6; ++k) alphas[k + 1] = Mix(a0, 7 - k, a1, k);
  } else {
    for (uint32_t k = 1; k <= 4; ++k) alphas[k + 1] = Mix(a0, 5 - k, a1, k);
    alphas[6] = 0;
    alphas[7] = 255;
  }
  uint64_t codes = 0;
  for (int i = 0; i < 6; ++i) codes |= uint64_t{block[2 + i]} << (8 * i);
  for (size_t i = 0; i < 16; ++i) out[i][3] = alphas[(codes >> (3 * i)) & 7];
}

}  // namespace

size_t DxtBlockBytes(DxtKind kind) { return kind == DxtKind::Dxt1 ? 8 : 16; }

uint64_t DxtLevelBytes(DxtKind kind, uint32_t width, uint32_t height) {
  const uint64_t blocks = ((uint64_t{width} + 3) / 4) * ((uint64_t{height} + 3) / 4);
  return blocks * DxtBlockBytes(kind);
}

std::array<PaletteEntry, 16> DecodeDxtBlock(DxtKind kind, const uint8_t* block) {
  std::array<PaletteEntry, 16> out;
  switch (kind) {
    case DxtKind::Dxt1:
      DecodeColours(block, true, out);
      break;
    case DxtKind::Dxt3:
      DecodeColours(block + 8, false, out);
      DecodeExplicitAlpha(block, out);
      break;
    case DxtKind::Dxt5:
      DecodeColours(block + 8, false, out);
      DecodeInterpolatedAlpha(block, out);
      break;
  }
  return out;
}

std::vector<PaletteEntry> DecodeDxt(DxtKind kind, const uint8_t* bytes, uint32_t width, uint32_t height) {
  std::vector<PaletteEntry> pixels(static_cast<size_t>(width) * height);
  const size_t blockBytes = DxtBlockBytes(kind);
  const uint32_t blocksWide = (width + 3) / 4;
  const uint32_t blocksHigh = (height + 3) / 4;
  for (uint32_t by = 0; by < blocksHigh; ++by) {
    for (uint32_t bx = 0; bx < blocksWide; ++bx) {
      const auto block = DecodeDxtBlock(kind, bytes + (size_t{by} * blocksWide + bx) * blockBytes);
      // Blocks at the right and bottom edges may cover pixels the picture does not have.
      for (uint32_t y = 0; y < 4 && 4 * by + y < height; ++y) {
        for (uint32_t x = 0; x < 4 && 4 * bx + x < width; ++x) {
          pixels[size_t{4 * by + y} * width + 4 * bx + x] = block[4 * y + x];
        }
      }
    }
  }
  return pixels;
}

}  // namespace txdview
