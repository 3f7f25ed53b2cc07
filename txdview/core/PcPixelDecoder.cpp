/*
 * Turns the level 0 bytes of a PC raster into one R, G, B, A entry per pixel, picking a converter
 * by PcFormat. DXT formats go to DecodeDxt. Direct formats run a per-pixel lambda through
 * EachPixel with the format's byte stride. PAL8 and PAL4 look each byte up in the stored palette
 * through Indexed, which checks the index range.
 */
#include "txdview/core/PcPixelDecoder.h"

#include "txdview/core/ColourBits.h"
#include "txdview/core/DxtDecoder.h"
#include "txdview/core/TxdErrors.h"

namespace txdview {

namespace {

// Calls convert at offset i * step for each cell, so the caller must supply cells * step readable
// bytes.
template <typename Convert>
std::vector<PaletteEntry> EachPixel(const uint8_t* bytes, size_t cells, size_t step, Convert convert) {
  std::vector<PaletteEntry> pixels(cells);
  for (size_t i = 0; i < cells; ++i) pixels[i] = convert(bytes + i * step);
  return pixels;
}

// Little-endian 16-bit word: bytes 0x34, 0x12 give 0x1234.
uint32_t Word(const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }

std::vector<PaletteEntry> Indexed(const uint8_t* bytes, uint32_t width, size_t cells,
                                  const std::vector<PaletteEntry>& palette, bool opaque) {
  std::vector<PaletteEntry> pixels(cells);
  for (size_t i = 0; i < cells; ++i) {
    const uint8_t index = bytes[i];
    // An index past the stored entries, such as 20 in a 16-entry PAL4 palette, is reported with
    // its x and y taken from i % width and i / width.
    if (index >= palette.size()) {
      throw ETextureLayoutMismatch("palette index " + std::to_string(index) + " at " + std::to_string(i % width) +
                                   ", " + std::to_string(i / width) + " is past the " +
                                   std::to_string(palette.size()) + " colours stored");
    }
    pixels[i] = palette[index];
    if (opaque) pixels[i][3] = 255;
  }
  return pixels;
}

}  // namespace

std::vector<PaletteEntry> DecodePcLevel(PcFormat format, const uint8_t* bytes, uint32_t width, uint32_t height,
                                        uint32_t depth, const std::vector<PaletteEntry>& palette,
                                        bool opaquePalette) {
  const size_t cells = static_cast<size_t>(width) * height;
  switch (format) {
    case PcFormat::Dxt1: return DecodeDxt(DxtKind::Dxt1, bytes, width, height);
    case PcFormat::Dxt3: return DecodeDxt(DxtKind::Dxt3, bytes, width, height);
    case PcFormat::Dxt5: return DecodeDxt(DxtKind::Dxt5, bytes, width, height);
    case PcFormat::Argb8888:
      return EachPixel(bytes, cells, 4, [](const uint8_t* p) { return PaletteEntry{p[2], p[1], p[0], p[3]}; });
    case PcFormat::Rgb888:
      return EachPixel(bytes, cells, depth == 24 ? 3 : 4,
                       [](const uint8_t* p) { return PaletteEntry{p[2], p[1], p[0], 255}; });
    case PcFormat::Argb1555:
    case PcFormat::Rgb555: {
      const bool alpha = format == PcFormat::Argb1555;
      return EachPixel(bytes, cells, 2, [alpha](const uint8_t* p) {
        const uint32_t v = Word(p);
        // For 555 every pixel is opaque; for 1555 the top bit 0x8000 alone picks 255 or 0.
        const uint8_t a = !alpha || (v & 0x8000) ? 255 : 0;
        return PaletteEntry{Expand5(v >> 10), Expand5(v >> 5), Expand5(v), a};
      });
    }
    case PcFormat::Rgb565:
      return EachPixel(bytes, cells, 2, [](const uint8_t* p) {
        const uint32_t v = Word(p);
        // Red is taken from the top five bits, green from the next six, blue from the low five.
        return PaletteEntry{Expand5(v >> 11), Expand6(v >> 5), Expand5(v), 255};
      });
    case PcFormat::Argb4444:
      return EachPixel(bytes, cells, 2, [](const uint8_t* p) {
        const uint32_t v = Word(p);
        // Alpha is the top nibble, then R, G and B the three lower nibbles.
        return PaletteEntry{Expand4(v >> 8), Expand4(v >> 4), Expand4(v), Expand4(v >> 12)};
      });
    case PcFormat::Lum8:
      return EachPixel(bytes, cells, 1, [](const uint8_t* p) { return PaletteEntry{p[0], p[0], p[0], 255}; });
    case PcFormat::Pal8:
    case PcFormat::Pal4:
      return Indexed(bytes, width, cells, palette, opaquePalette);
  }
  // Reached only for a value outside the enumerators; no pixels are returned.
  return {};
}

}  // namespace txdview
