#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "txdview/core/ByteSource.h"
#include "txdview/core/TextureEntry.h"

namespace txdview {

using PaletteEntry = std::array<uint8_t, 4>;  // red, green, blue, alpha (128 = opaque)
static_assert(sizeof(PaletteEntry) == 4, "colours are read straight from the file's bytes");

// Depth of the rasters that hold their colours directly, without a palette.
inline constexpr uint32_t kDirectColourDepth = 32;

// The decoded working texture. A paletted texture (depth 4 or 8) fills
// Pixels, column-major: Pixels[x * Height + y]. A 32-bit one fills Colours
// instead, row after row from the top, one R, G, B, A entry per pixel (the
// same layout and alpha range as a palette entry); its palette is unused.
struct CurrentTexture {
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint32_t Depth = 0;
  std::array<PaletteEntry, 256> Palette{};
  std::vector<uint8_t> Pixels;
  std::vector<PaletteEntry> Colours;

  bool DirectColour() const { return Depth == kDirectColourDepth; }
  uint8_t& At(uint32_t x, uint32_t y) { return Pixels[static_cast<size_t>(x) * Height + y]; }
  uint8_t At(uint32_t x, uint32_t y) const { return Pixels[static_cast<size_t>(x) * Height + y]; }
  const PaletteEntry& ColourAt(uint32_t x, uint32_t y) const { return Colours[static_cast<size_t>(y) * Width + x]; }
};

struct DecodeOffsets {
  std::optional<uint64_t> PaletteOffset;  // none for a 32-bit texture
  uint64_t ImageOffset = 0;
};

// Largest width x height decoded; beyond it the grid and its export buffers
// would not fit in memory. 8192 x 8192 is far above any console texture.
inline constexpr uint64_t kMaxTexturePixels = uint64_t{8192} * 8192;

// Reads the raster of entry into texture and, with unswizzle on, undoes the
// console's storage order. A 4-bit decode replaces palette entries 0 to 15
// only. A 32-bit raster is stored in plain order and is never reordered.
// Throws EUnknownDepth (depths other than 4, 8 and 32), ETextureTooLarge, or
// ETextureDataPastEnd when the image or palette does not lie within the
// file; nothing is sized by the header before its bytes are known to exist.
// After ETextureTooLarge and ETextureDataPastEnd the texture is empty.
DecodeOffsets DecodeTexture(ByteSource& source, const TextureEntry& entry, bool unswizzle, CurrentTexture& texture,
                            uint64_t maxPixels = kMaxTexturePixels);

// Number of image bytes before the palette.
uint64_t PixelByteCount(uint32_t width, uint32_t height, uint32_t depth);

// Offset just past the last byte the decoder reads of a raster whose header
// lies at rasterOffset (the palette, or the colours of a 32-bit raster), or
// nothing for a depth it does not decode. Saturates instead of wrapping.
std::optional<uint64_t> TextureDataEnd(uint64_t rasterOffset, uint32_t width, uint32_t height, uint32_t depth);

// False when the listed raster header of entry claims more data than a file
// of fileSize bytes holds. Depths the decoder refuses anyway pass.
bool TextureDataInFile(const TextureEntry& entry, uint64_t fileSize);

// The three reordering steps, applied in this order by DecodeTexture.
void SwapRowsInQuads(CurrentTexture& texture);
void SwapBlockHalves(CurrentTexture& texture);
void SortColumnSpans(CurrentTexture& texture);
void ReorderPalette(CurrentTexture& texture);

}  // namespace txdview
