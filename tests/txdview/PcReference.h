#pragma once

// The PC pixel formats written out pixel by pixel from their definitions,
// to build the images the decoder must give. Nothing here is shared with
// the decoder: fields are taken apart with shifts and masks on the whole
// word, interpolation is done in floating point and rounded once.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "txdview/core/PcPixelFormat.h"
#include "txdview/core/TextureDecoder.h"

namespace txdtest {

using Rgba = txdview::PaletteEntry;

// A field of `bits` bits widened to 8 by repeating its top bits below it.
inline uint8_t Widen(uint32_t value, int bits) {
  uint32_t wide = 0;
  for (int filled = 0; filled < 8; filled += bits) wide = (wide << bits) | value;
  return static_cast<uint8_t>(wide >> (bits * ((8 + bits - 1) / bits) - 8));
}

inline uint8_t Blend(double a, double wa, double b, double wb) {
  return static_cast<uint8_t>(std::lround((a * wa + b * wb) / (wa + wb)));
}

inline uint32_t Le16(const uint8_t* p) { return p[0] + 256u * p[1]; }

// Pixel x, y of a DXT level of the given width (rows of 4 x 4 blocks).
inline Rgba ReferenceDxtPixel(txdview::PcFormat format, const uint8_t* level, uint32_t width, uint32_t x, uint32_t y) {
  const bool dxt1 = format == txdview::PcFormat::Dxt1;
  const size_t blockBytes = dxt1 ? 8 : 16;
  const uint8_t* block = level + ((y / 4) * ((width + 3) / 4) + x / 4) * blockBytes;
  const uint32_t i = (y % 4) * 4 + x % 4;  // pixel within the block
  const uint8_t* colourBlock = dxt1 ? block : block + 8;
  const uint32_t c0 = Le16(colourBlock), c1 = Le16(colourBlock + 2);
  const auto rgb = [](uint32_t c) {
    return std::array<double, 3>{double(Widen(c >> 11, 5)), double(Widen((c >> 5) & 63, 6)), double(Widen(c & 31, 5))};
  };
  const auto e0 = rgb(c0), e1 = rgb(c1);
  const uint32_t code = (colourBlock[4 + i / 4] >> (2 * (i % 4))) & 3;
  const bool threeColours = dxt1 && c0 <= c1;
  Rgba out{0, 0, 0, 255};
  for (int ch = 0; ch < 3; ++ch) {
    double v = 0;
    if (code == 0) v = e0[ch];
    if (code == 1) v = e1[ch];
    if (code == 2) v = threeColours ? (e0[ch] + e1[ch]) / 2 : (2 * e0[ch] + e1[ch]) / 3;
    if (code == 3) v = threeColours ? 0 : (e0[ch] + 2 * e1[ch]) / 3;
    out[ch] = static_cast<uint8_t>(std::floor(v + 0.5));
  }
  if (threeColours && code == 3) out[3] = 0;
  if (format == txdview::PcFormat::Dxt3) {
    const uint32_t nibble = (block[i / 2] >> (4 * (i % 2))) & 15;
    out[3] = static_cast<uint8_t>(nibble * 255 / 15);
  }
  if (format == txdview::PcFormat::Dxt5) {
    const double a0 = block[0], a1 = block[1];
    uint64_t bits = 0;
    for (int k = 5; k >= 0; --k) bits = (bits << 8) | block[2 + k];
    const uint32_t a = (bits >> (3 * i)) & 7;
    double v;
    if (a == 0) v = a0;
    else if (a == 1) v = a1;
    else if (a0 > a1) v = ((8 - a) * a0 + (a - 1) * a1) / 7;
    else if (a <= 5) v = ((6 - a) * a0 + (a - 1) * a1) / 5;
    else v = a == 6 ? 0 : 255;
    out[3] = static_cast<uint8_t>(std::floor(v + 0.5));
  }
  return out;
}

// Pixel i of an uncompressed or palettised level. palette: R, G, B, A bytes.
inline Rgba ReferencePlainPixel(txdview::PcFormat format, const std::vector<uint8_t>& level, uint32_t depth,
                                const std::vector<uint8_t>& palette, bool opaquePalette, size_t i) {
  using F = txdview::PcFormat;
  const uint8_t* p;
  switch (format) {
    case F::Argb8888: p = &level[4 * i]; return {p[2], p[1], p[0], p[3]};
    case F::Rgb888: p = &level[(depth == 24 ? 3 : 4) * i]; return {p[2], p[1], p[0], 255};
    case F::Argb1555:
    case F::Rgb555: {
      const uint32_t w = Le16(&level[2 * i]);
      const uint8_t a = format == F::Rgb555 ? 255 : (w >> 15) * 255;
      return {Widen((w >> 10) & 31, 5), Widen((w >> 5) & 31, 5), Widen(w & 31, 5), a};
    }
    case F::Rgb565: {
      const uint32_t w = Le16(&level[2 * i]);
      return {Widen(w >> 11, 5), Widen((w >> 5) & 63, 6), Widen(w & 31, 5), 255};
    }
    case F::Argb4444: {
      const uint32_t w = Le16(&level[2 * i]);
      return {Widen((w >> 8) & 15, 4), Widen((w >> 4) & 15, 4), Widen(w & 15, 4), Widen(w >> 12, 4)};
    }
    case F::Lum8: return {level[i], level[i], level[i], 255};
    case F::Pal8:
    case F::Pal4: {
      p = &palette[4 * level[i]];
      return {p[0], p[1], p[2], opaquePalette ? uint8_t{255} : p[3]};
    }
    default: return {};
  }
}

}  // namespace txdtest
