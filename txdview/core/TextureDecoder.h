#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "txdview/core/ByteSource.h"
#include "txdview/core/TextureEntry.h"

namespace txdview {

using PaletteEntry = std::array<uint8_t, 4>;  // red, green, blue, alpha (128 = opaque)
static_assert(sizeof(PaletteEntry) == 4, "colours are read straight from the file's bytes");

// Depth of the rasters that hold their colours directly, without a palette.
inline constexpr uint32_t kDirectColourDepth = 32;

// The decoded working texture. A paletted PS2 texture (depth 4 or 8) fills
// Pixels, column-major: Pixels[x * Height + y]. A 32-bit PS2 one and every
// PC one fill Colours instead, row after row from the top, one R, G, B, A
// entry per pixel (the layout of a palette entry); their palette is unused.
// PS2 alphas use the console range (128 = opaque), PC ones the full range.
struct CurrentTexture {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t depth = 0;
  TexturePlatform platform = TexturePlatform::PlayStation2;
  std::array<PaletteEntry, 256> palette{};
  std::vector<uint8_t> pixels;
  std::vector<PaletteEntry> colours;

  bool ConsoleAlpha() const { return platform == TexturePlatform::PlayStation2; }
  bool DirectColour() const { return depth == kDirectColourDepth || !ConsoleAlpha(); }
  uint8_t& At(uint32_t x, uint32_t y) { return pixels[static_cast<size_t>(x) * height + y]; }
  uint8_t At(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(x) * height + y]; }
  const PaletteEntry& ColourAt(uint32_t x, uint32_t y) const { return colours[static_cast<size_t>(y) * width + x]; }
};

struct DecodeOffsets {
  std::optional<uint64_t> paletteOffset;  // none for a 32-bit texture
  uint64_t imageOffset = 0;
  std::string format;  // PC textures: the raster format, e.g. "DXT1"
};

// Largest width x height decoded; beyond it the grid and its export buffers
// would not fit in memory. 8192 x 8192 is far above any console texture.
inline constexpr uint64_t kMaxTexturePixels = uint64_t{8192} * 8192;

// Reads the raster of entry into texture. A PC raster is decoded by
// DecodePcTexture (PcTextureParser.h); unswizzle means nothing to it. For
// the PS2, with unswizzle on, undoes the console's storage order. A 4-bit
// decode replaces palette entries 0 to 15 only. A 32-bit raster is stored in plain order and is never reordered.
// Where the pixels and the palette lie is decided by PlaceTexture. Throws
// EUnknownDepth (depths other than 4, 8 and 32), ETextureTooLarge,
// ETextureLayoutMismatch, or ETextureDataPastEnd when the image or palette
// does not lie within the file; nothing is sized by the header before its
// bytes are known to exist. After any of the last three the texture is empty.
DecodeOffsets DecodeTexture(ByteSource& source, const TextureEntry& entry, bool unswizzle, CurrentTexture& texture,
                            uint64_t maxPixels = kMaxTexturePixels);

// Number of image bytes before the palette in the fixed layout: depth 8
// Width x Height, depth 4 half that, but Width x Height at height 16, whose
// row pairs are each followed by Width bytes of padding.
uint64_t PixelByteCount(uint32_t width, uint32_t height, uint32_t depth);

// Where the first (full-size) image and the palette of a raster lie.
struct TexturePlacement {
  uint64_t imageOffset = 0;
  uint64_t imageBytes = 0;                // bytes read for the first image, padding included
  bool paddedRowPairs = false;            // 4-bit of height 16 in the fixed layout: padding follows each row pair
  std::optional<uint64_t> paletteOffset;  // none at depth 32
  uint64_t dataEnd = 0;                   // just past the palette (the colours at depth 32); saturates
  bool followsHeader = false;             // placed by the header's declared size, not by the fixed layout
};

// Places the data of the raster whose header lies at rasterOffset; reads
// only header fields. The header's declared pixel data size (which covers
// every mip level, each behind an 80-byte transfer header) normally agrees
// with the fixed layout: one image of PixelByteCount bytes plus 80. When it
// does (or declares nothing, 0) the fixed layout is used. When it does not,
// the declared size and the header's mip-level count place the palette
// right after the declared block, provided they agree with each other and
// with the raster chunk; otherwise ETextureLayoutMismatch names the
// mismatch. Textures 16 pixels wide or narrower are read only in the fixed
// layout. Throws EUnknownDepth for depths other than 4, 8 and 32.
TexturePlacement PlaceTexture(ByteSource& source, uint64_t rasterOffset, uint32_t width, uint32_t height,
                              uint32_t depth);

// Why the listed texture of entry cannot be decoded from its file (its
// header disagrees with the layout, or its data runs past the end), or
// nothing. Depths and formats the decoder refuses pass: they are reported
// on decoding.
std::optional<std::string> TextureProblem(ByteSource& source, const TextureEntry& entry);

// The three reordering steps, applied in this order by DecodeTexture.
void SwapRowsInQuads(CurrentTexture& texture);
void SwapBlockHalves(CurrentTexture& texture);
void SortColumnSpans(CurrentTexture& texture);
void ReorderPalette(CurrentTexture& texture);

}  // namespace txdview
