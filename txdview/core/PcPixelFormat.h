#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "txdview/core/TexturePlatform.h"

namespace txdview {

// The pixel formats of PC rasters that are decoded. 8888 and 888 are stored
// B, G, R, A (888 ignores its fourth byte, or has none at depth 24); the
// 16-bit ones are little-endian words with the named bits from the top.
enum class PcFormat { Dxt1, Dxt3, Dxt5, Argb8888, Rgb888, Argb1555, Rgb565, Argb4444, Rgb555, Lum8, Pal8, Pal4 };

// The fields of a PC raster header (the structure body of a texture record)
// that say what its pixels are.
struct PcRasterHeader {
  TexturePlatform platform = TexturePlatform::Direct3D9;
  uint32_t rasterFormat = 0;  // pixel format in bits 8 to 11, PAL8 0x2000, PAL4 0x4000, mip levels 0x8000
  uint32_t formatWord = 0;    // Direct3D 9: the D3DFORMAT (a FOURCC or a number); Direct3D 8: "has alpha"
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t depth = 0;
  uint8_t levels = 0;
  uint8_t rasterType = 0;
  uint8_t compression = 0;  // Direct3D 9: flags, bit 3 compressed; Direct3D 8: 0, or 1 to 5 for DXT1 to DXT5
};

// What a header's format is: a decodable format, or only its name.
struct PcFormatChoice {
  std::optional<PcFormat> format;  // none: not decoded
  std::string name;                // "DXT1", "565", "PAL8", "DXT2", "raster format 0x0700", ...
  bool opaquePalette = false;      // PAL8 and PAL4 with 888 colours: the palette's alpha bytes mean nothing
};

PcFormatChoice IdentifyPcFormat(const PcRasterHeader& header);

// Bytes of level 0 of a decodable format: whole blocks for DXT, otherwise
// width x height x bytes per pixel. PAL4 takes a byte per index, as the
// Direct3D 8-bit palettised surface it is stored in. Saturates.
uint64_t PcLevelBytes(PcFormat format, uint32_t width, uint32_t height, uint32_t depth);

// Palette entries stored before the levels: 256 for PAL8, 16 (or 32, which
// some writers store) for PAL4, none otherwise.
bool HasPalette(PcFormat format);

}  // namespace txdview
