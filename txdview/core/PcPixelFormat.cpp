/*
 * Classifies a PC raster header as a decodable PcFormat plus a display name, and sizes level 0 of
 * each format. Direct3D 9 headers are checked first for a printable FOURCC in the format word,
 * then for the compressed flag, before falling back to the raster format bits. Direct3D 8 headers
 * go by the compression byte. Cases that are not recognised keep a name but get no format.
 */
#include "txdview/core/PcPixelFormat.h"

#include <cstdio>

#include "txdview/core/DxtDecoder.h"

namespace txdview {

namespace {

constexpr uint32_t kPal8 = 0x2000;
constexpr uint32_t kPal4 = 0x4000;
constexpr uint32_t kColourBits = 0x0F00;
constexpr uint32_t kCompressedFlag = 0x08;  // Direct3D 9 flags byte

// Zero-padded upper-case hex: Hex(0x500, 4) gives "0x0500".
std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
  return text;
}

// The four characters of a FOURCC, or nothing when the word is a plain
// D3DFORMAT number.
std::optional<std::string> FourCc(uint32_t word) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    // Characters are taken low byte first, so the word's bytes in file order spell the text.
    const auto c = static_cast<char>(word >> (8 * i));
    // Any byte outside printable ASCII, such as the zero high bytes of a small D3DFORMAT number,
    // means the word is not a FOURCC.
    if (c < 0x20 || c > 0x7E) return std::nullopt;
    text.push_back(c);
  }
  return text;
}

PcFormatChoice Dxt(const std::string& name) {
  if (name == "DXT1") return {PcFormat::Dxt1, name};
  if (name == "DXT3") return {PcFormat::Dxt3, name};
  if (name == "DXT5") return {PcFormat::Dxt5, name};
  // Other FOURCCs, such as DXT2 or DXT4, keep their name but get no format.
  return {std::nullopt, name};
}

PcFormatChoice FromRasterFormat(uint32_t rasterFormat) {
  const uint32_t colours = rasterFormat & kColourBits;
  const uint32_t palette = rasterFormat & (kPal8 | kPal4);
  if (palette != 0) {
    if (palette == (kPal8 | kPal4)) return {std::nullopt, "PAL4 and PAL8 at once"};
    const std::string name = palette == kPal8 ? "PAL8" : "PAL4";
    const PcFormat format = palette == kPal8 ? PcFormat::Pal8 : PcFormat::Pal4;
    // The colour bits give the entries' layout: 0x500 keeps the stored alpha, while 0x600 sets
    // opaquePalette; e.g. 0x2600 is PAL8 with opaque entries.
    if (colours == 0x500) return {format, name};
    if (colours == 0x600) return {format, name, true};
    return {std::nullopt, name + " with raster format " + Hex(colours, 4) + " colours"};
  }
  switch (colours) {
    case 0x100: return {PcFormat::Argb1555, "1555"};
    case 0x200: return {PcFormat::Rgb565, "565"};
    case 0x300: return {PcFormat::Argb4444, "4444"};
    case 0x400: return {PcFormat::Lum8, "LUM8"};
    case 0x500: return {PcFormat::Argb8888, "8888"};
    case 0x600: return {PcFormat::Rgb888, "888"};
    case 0xA00: return {PcFormat::Rgb555, "555"};
    default: return {std::nullopt, "raster format " + Hex(colours, 4)};
  }
}

}  // namespace

PcFormatChoice IdentifyPcFormat(const PcRasterHeader& header) {
  if (header.platform == TexturePlatform::Direct3D9) {
    // The D3DFORMAT tells a compressed raster; its raster format bits only
    // say what it was made from.
    if (const auto fourCc = FourCc(header.formatWord)) return Dxt(*fourCc);
    // A format word that is not a FOURCC but carries the compressed flag is not decoded; it is
    // named by its decimal number.
    if (header.compression & kCompressedFlag) {
      return {std::nullopt, "compressed D3DFORMAT " + std::to_string(header.formatWord)};
    }
    return FromRasterFormat(header.rasterFormat);
  }
  // Direct3D 8: compression 0 means the raster format bits apply, and 1 to 5 name DXT1 to DXT5, of
  // which only 1, 3 and 5 get a format.
  if (header.compression == 0) return FromRasterFormat(header.rasterFormat);
  if (header.compression <= 5) return Dxt("DXT" + std::to_string(header.compression));
  return {std::nullopt, "DXT compression " + std::to_string(header.compression)};
}

uint64_t PcLevelBytes(PcFormat format, uint32_t width, uint32_t height, uint32_t depth) {
  const uint64_t cells = uint64_t{width} * height;
  switch (format) {
    case PcFormat::Dxt1: return DxtLevelBytes(DxtKind::Dxt1, width, height);
    case PcFormat::Dxt3: return DxtLevelBytes(DxtKind::Dxt3, width, height);
    case PcFormat::Dxt5: return DxtLevelBytes(DxtKind::Dxt5, width, height);
    case PcFormat::Argb8888: return cells * 4;
    // Multiplying in uint64_t keeps 65535 x 65535 x 4 from overflowing.
    case PcFormat::Rgb888: return cells * (depth == 24 ? 3 : 4);
    case PcFormat::Argb1555:
    case PcFormat::Rgb565:
    case PcFormat::Argb4444:
    case PcFormat::Rgb555: return cells * 2;
    case PcFormat::Lum8:
    case PcFormat::Pal8:
    case PcFormat::Pal4: return cells;
  }
  return cells;
}

bool HasPalette(PcFormat format) { return format == PcFormat::Pal8 || format == PcFormat::Pal4; }

}  // namespace txdview
