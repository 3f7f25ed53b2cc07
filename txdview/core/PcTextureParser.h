#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "txdview/core/ByteSource.h"
#include "txdview/core/PcPixelFormat.h"
#include "txdview/core/TextureDecoder.h"
#include "txdview/core/TextureEntry.h"
#include "txdview/core/TxdParser.h"

namespace txdview {

// PC (Direct3D 8 and 9) texture records. Each is a texture chunk holding a
// structure chunk, whose body (at RasterOffset) is laid out as:
//   0 platform id, 4 filter and addressing, 8 name (32 bytes, NUL-padded),
//   40 mask name (32), 72 raster format flags, 76 D3DFORMAT (Direct3D 9) or
//   "has alpha" (Direct3D 8), 80 width (16 bits), 82 height (16 bits),
//   84 depth, 85 mip-level count, 86 raster type, 87 flags (Direct3D 9) or
//   DXT compression (Direct3D 8), 88 the palette of PAL8 and PAL4 (R, G, B,
//   A entries), then per level a 32-bit size and that many bytes.
inline constexpr uint64_t kPcRasterHeaderSize = 88;

// Walks the records of a PC dictionary whose header listing already holds
// the count and file size; the records are chunks, so the walk follows
// their sizes. Stops with listing.error at a record that is not a texture,
// whose structure is too short for the raster header, whose platform is not
// the dictionary's, or whose chunk runs past the end of the file (the last
// record may end inside its extension chunk when its structure is whole).
void WalkPcRecords(ByteSource& source, TexturePlatform platform, DictionaryListing& listing);

PcRasterHeader ReadPcRasterHeader(ByteSource& source, uint64_t rasterOffset, TexturePlatform platform);

// Where level 0 and the palette of a listed PC texture lie, every size
// checked against the structure chunk and the file.
struct PcTextureLayout {
  PcRasterHeader header;
  PcFormat format = PcFormat::Argb8888;
  std::string formatName;
  bool opaquePalette = false;
  uint64_t paletteOffset = 0;
  size_t paletteEntries = 0;  // 0 without a palette
  uint64_t levelOffset = 0;   // the first pixel byte, after the level's size field
  uint64_t levelBytes = 0;
};

// Throws EUnsupportedFormat for a format that is not decoded,
// ETextureLayoutMismatch when the sizes disagree with the format or the
// structure chunk, ETextureDataPastEnd when the chunk is whole but the file
// is not. Reads only header fields and size fields.
PcTextureLayout PlacePcTexture(ByteSource& source, const TextureEntry& entry);

// Decodes level 0 of a listed PC texture into texture.Colours (R, G, B, A,
// 255 = opaque). Throws what PlacePcTexture throws, and ETextureTooLarge
// beyond maxPixels; the texture is then empty.
DecodeOffsets DecodePcTexture(ByteSource& source, const TextureEntry& entry, CurrentTexture& texture,
                              uint64_t maxPixels);

// Why the listed PC texture cannot be read from its file, or nothing;
// formats that are not decoded pass (they are reported on decoding).
std::optional<std::string> PcTextureProblem(ByteSource& source, const TextureEntry& entry);

// "3. wheel / wheelm  |  64 x 32 (D3D9 DXT1)"
std::string MakePcListLine(size_t index, const std::string& displayName, uint32_t width, uint32_t height,
                           TexturePlatform platform, const std::string& formatName);

}  // namespace txdview
