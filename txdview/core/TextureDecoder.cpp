#include "txdview/core/TextureDecoder.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "txdview/core/PcTextureParser.h"
#include "txdview/core/TxdErrors.h"

namespace txdview {

namespace {

constexpr uint64_t kImageOffset = 156;
constexpr uint64_t kPaletteBase = 236;
// Every image and the palette travel to the console behind a transfer
// header of this size; the declared pixel data size counts them.
constexpr uint64_t kBlockHeader = 80;
// Header fields, relative to the raster header. The low word of the
// texture's TEX1 register holds the number of mip levels less one in bits
// 2 to 4; the declared size covers the whole pixel data block.
constexpr uint64_t kTex1Field = 28;
constexpr uint64_t kDeclaredSizeField = 48;
// The raster chunk's size field lies 20 bytes before the raster header; its
// data begins 12 bytes before the header and holds 168 bytes before the image.
constexpr uint64_t kRasterSizeBack = 20;
constexpr uint64_t kChunkBytesBeforeImage = 168;
// Textures this narrow are stored in an order the decoder only knows for
// the fixed layout.
constexpr uint32_t kNarrowWidth = 16;

uint64_t Add(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

uint64_t PaletteByteCount(uint32_t depth) { return depth == 4 ? 16 * 4 : depth == 8 ? 256 * 4 : 0; }

void ReadPalette(ByteSource& source, uint64_t offset, CurrentTexture& texture, size_t entries) {
  std::vector<uint8_t> bytes(entries * 4);
  source.Read(offset, bytes.data(), bytes.size());
  for (size_t i = 0; i < entries; ++i) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * 4), 4, texture.palette[i].begin());
  }
}

// Reads the whole image block at once; the caller made sure it lies within
// the file.
std::vector<uint8_t> ReadImageBytes(ByteSource& source, uint64_t offset, uint64_t count) {
  std::vector<uint8_t> bytes(count);
  if (count > 0) source.Read(offset, bytes.data(), bytes.size());
  return bytes;
}

// padded: Width bytes of padding follow every row pair (read with unswizzle only).
void ReadFourBit(const std::vector<uint8_t>& bytes, bool unswizzle, bool padded, CurrentTexture& t) {
  size_t k = 0;
  if (unswizzle) {
    for (uint32_t r = 0; r < t.height / 2; ++r) {
      for (uint32_t x = 0; x < t.width; ++x) {
        const uint8_t b = bytes[k++];
        t.At(x, 2 * r) = b & 0x0F;
        t.At(x, 2 * r + 1) = b >> 4;
      }
      if (padded) k += t.width;
    }
  } else {
    for (uint32_t y = 0; y < t.height; ++y) {
      for (uint32_t c = 0; c < t.width / 2; ++c) {
        const uint8_t b = bytes[k++];
        t.At(2 * c, y) = b & 0x0F;
        t.At(2 * c + 1, y) = b >> 4;
      }
    }
  }
}

void ReadEightBit(const std::vector<uint8_t>& bytes, bool unswizzle, CurrentTexture& t) {
  size_t k = 0;
  if (unswizzle) {
    for (uint32_t r = 0; r < t.height / 2; ++r) {
      for (uint32_t x = 0; x < t.width; ++x) {
        t.At(x, 2 * r) = bytes[k++];
        t.At(x, 2 * r + 1) = bytes[k++];
      }
    }
  } else {
    for (uint32_t y = 0; y < t.height; ++y) {
      for (uint32_t x = 0; x < t.width; ++x) t.At(x, y) = bytes[k++];
    }
  }
}

}  // namespace

uint64_t PixelByteCount(uint32_t width, uint32_t height, uint32_t depth) {
  const uint64_t cells = uint64_t{width} * height;
  if (depth == 4) return height == 16 ? cells : cells / 2;
  if (depth == kDirectColourDepth) return cells > UINT64_MAX / 4 ? UINT64_MAX : cells * 4;
  return cells;
}

namespace {

TexturePlacement FixedLayout(uint64_t p, uint32_t width, uint32_t height, uint32_t depth) {
  TexturePlacement place;
  place.imageOffset = p + kImageOffset;
  place.imageBytes = PixelByteCount(width, height, depth);
  place.paddedRowPairs = depth == 4 && height == 16;
  if (depth == kDirectColourDepth) {
    place.dataEnd = Add(place.imageOffset, place.imageBytes);
  } else {
    place.paletteOffset = Add(p + kPaletteBase, place.imageBytes);
    place.dataEnd = Add(*place.paletteOffset, PaletteByteCount(depth));
  }
  return place;
}

// How the first image of a 4- or 8-bit raster may be stored.
struct FirstImage {
  uint64_t bytes;
  bool padded;  // height-16 padding after each row pair
};

uint64_t ImageBytes(uint32_t width, uint32_t height, uint32_t depth, bool padded) {
  const uint64_t cells = uint64_t{width} * height;
  if (depth == 8) return cells;
  return padded && height == 16 ? cells : cells / 2;
}

// The declared size the header would give for the first image stored as
// first and the smaller levels after it. exact: every level stored like the
// first (padding included); otherwise the fewest bytes the levels can take.
uint64_t BlockSize(const FirstImage& first, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                   bool exact) {
  uint64_t total = Add(kBlockHeader, first.bytes);
  for (uint32_t level = 1; level < levels; ++level) {
    const uint32_t w = std::max(1u, width >> level);
    const uint32_t h = std::max(1u, height >> level);
    total = Add(total, Add(kBlockHeader, ImageBytes(w, h, depth, exact && first.padded)));
  }
  return total;
}

}  // namespace

TexturePlacement PlaceTexture(ByteSource& source, uint64_t rasterOffset, uint32_t width, uint32_t height,
                              uint32_t depth) {
  if (depth != 4 && depth != 8 && depth != kDirectColourDepth) throw EUnknownDepth(depth);
  const uint64_t p = rasterOffset;
  const TexturePlacement fixed = FixedLayout(p, width, height, depth);
  const uint64_t declared = source.ReadU32(p + kDeclaredSizeField);
  const uint64_t layoutBlock = Add(fixed.imageBytes, kBlockHeader);
  // Writers that leave the header empty declare nothing to disagree with.
  if (declared == 0 || declared == layoutBlock) return fixed;

  const std::string mismatch = "declared " + std::to_string(declared) + " bytes";
  const std::string layoutNeeds = ", the layout needs " + std::to_string(layoutBlock);
  if (depth == kDirectColourDepth) {
    // Smaller mip levels may follow the first image; no palette lies behind them.
    if (declared > layoutBlock) return fixed;
    throw ETextureLayoutMismatch(mismatch + layoutNeeds);
  }
  if (width <= kNarrowWidth) {
    throw ETextureLayoutMismatch(mismatch + layoutNeeds + ", and textures " + std::to_string(kNarrowWidth) +
                                 " pixels wide or narrower are read only in the layout");
  }

  const uint32_t levels = ((source.ReadU32(p + kTex1Field) >> 2) & 7) + 1;
  std::vector<FirstImage> firsts = {{fixed.imageBytes, fixed.paddedRowPairs}};
  if (fixed.paddedRowPairs) firsts.push_back({ImageBytes(width, height, depth, false), false});
  std::optional<FirstImage> chosen;
  for (const FirstImage& first : firsts) {
    if (declared == BlockSize(first, width, height, depth, levels, true)) {
      chosen = first;
      break;
    }
  }
  uint64_t fewest = UINT64_MAX;
  if (!chosen && levels > 1) {
    // Small levels may be stored padded; the first image still comes first.
    std::vector<FirstImage> room;
    for (const FirstImage& first : firsts) {
      const uint64_t least = BlockSize(first, width, height, depth, levels, false);
      fewest = std::min(fewest, least);
      if (declared >= least) room.push_back(first);
    }
    if (room.size() > 1) {
      throw ETextureLayoutMismatch(mismatch + " for " + std::to_string(levels) +
                                   " mip levels, which fits the height-16 layout both with and without padding");
    }
    if (room.size() == 1) chosen = room.front();
  }
  if (!chosen) {
    if (levels > 1) {
      throw ETextureLayoutMismatch(mismatch + " for " + std::to_string(levels) +
                                   " mip levels, the layout needs at least " + std::to_string(fewest));
    }
    std::string needs = layoutNeeds;
    if (firsts.size() > 1) {
      needs += " (" + std::to_string(Add(firsts[1].bytes, kBlockHeader)) + " without the height-16 padding)";
    }
    throw ETextureLayoutMismatch(mismatch + needs);
  }

  const uint64_t paletteBytes = PaletteByteCount(depth);
  const uint64_t rasterSize = p >= kRasterSizeBack ? source.ReadU32(p - kRasterSizeBack) : 0;
  if (Add(Add(kChunkBytesBeforeImage, declared), paletteBytes) > rasterSize) {
    throw ETextureLayoutMismatch(mismatch + ", more than its raster chunk of " + std::to_string(rasterSize) +
                                 " bytes holds");
  }
  TexturePlacement place;
  place.imageOffset = fixed.imageOffset;
  place.imageBytes = chosen->bytes;
  place.paddedRowPairs = chosen->padded;
  place.paletteOffset = Add(place.imageOffset, declared);
  place.dataEnd = Add(*place.paletteOffset, paletteBytes);
  place.followsHeader = true;
  return place;
}

std::optional<std::string> TextureProblem(ByteSource& source, const TextureEntry& entry) {
  if (entry.platform != TexturePlatform::PlayStation2) return PcTextureProblem(source, entry);
  const uint32_t depth = entry.depth;
  if (depth != 4 && depth != 8 && depth != kDirectColourDepth) return std::nullopt;
  try {
    const TexturePlacement place =
        PlaceTexture(source, static_cast<uint64_t>(entry.rasterOffset), entry.width, entry.height, depth);
    if (place.dataEnd > source.Size()) return ETextureDataPastEnd().what();
  } catch (const ETextureLayoutMismatch& e) {
    return e.what();
  }
  return std::nullopt;
}

void SwapRowsInQuads(CurrentTexture& t) {
  for (uint32_t x = 0; x < t.width; ++x) {
    for (uint32_t q = 0; q < t.height / 4; ++q) std::swap(t.At(x, 4 * q + 1), t.At(x, 4 * q + 2));
  }
}

void SwapBlockHalves(CurrentTexture& t) {
  for (uint32_t b = 0; b < t.width / 16; ++b) {
    for (uint32_t k = 0; k < t.height / 8; ++k) {
      for (uint32_t y = 8 * k + 2; y <= 8 * k + 5; ++y) {
        for (uint32_t i = 0; i < 8; ++i) std::swap(t.At(16 * b + i, y), t.At(16 * b + 8 + i, y));
      }
    }
  }
}

void SortColumnSpans(CurrentTexture& t) {
  uint8_t span[16];
  for (uint32_t y = 0; y < t.height; ++y) {
    for (uint32_t b = 0; b < t.width / 16; ++b) {
      for (uint32_t i = 0; i < 16; ++i) span[i] = t.At(16 * b + i, y);
      // even positions first, then the odd ones
      for (uint32_t i = 0; i < 8; ++i) {
        t.At(16 * b + i, y) = span[2 * i];
        t.At(16 * b + 8 + i, y) = span[2 * i + 1];
      }
    }
  }
}

void ReorderPalette(CurrentTexture& t) {
  for (size_t g = 0; g < 8; ++g) {
    for (size_t j = 0; j < 8; ++j) std::swap(t.palette[32 * g + 8 + j], t.palette[32 * g + 16 + j]);
  }
}

namespace {

// Leaves the texture empty, so nothing later walks a grid that was never
// allocated.
void MakeEmpty(CurrentTexture& texture) {
  texture.width = texture.height = 0;
  texture.pixels.clear();
  texture.colours.clear();
}

// Empties the texture and gives the error to throw.
ETextureTooLarge TooLarge(CurrentTexture& texture) {
  const std::string size = std::to_string(texture.width) + " x " + std::to_string(texture.height);
  MakeEmpty(texture);
  return ETextureTooLarge("Texture size " + size + " is too large to decode!");
}

// A 32-bit raster lies in the file exactly as Colours holds it.
DecodeOffsets DecodeDirectColour(ByteSource& source, uint64_t p, CurrentTexture& texture) {
  DecodeOffsets offsets;
  offsets.imageOffset = p + kImageOffset;
  try {
    texture.colours.assign(static_cast<size_t>(texture.width) * texture.height, PaletteEntry{});
  } catch (const std::bad_alloc&) {
    throw TooLarge(texture);
  }
  if (!texture.colours.empty()) {
    source.Read(offsets.imageOffset, texture.colours.front().data(), texture.colours.size() * sizeof(PaletteEntry));
  }
  return offsets;
}

}  // namespace

DecodeOffsets DecodeTexture(ByteSource& source, const TextureEntry& entry, bool unswizzle, CurrentTexture& texture,
                            uint64_t maxPixels) {
  if (entry.platform != TexturePlatform::PlayStation2) return DecodePcTexture(source, entry, texture, maxPixels);
  texture.platform = TexturePlatform::PlayStation2;
  const uint64_t p = static_cast<uint64_t>(entry.rasterOffset);
  texture.width = source.ReadU32(p);
  texture.height = source.ReadU32(p + 4);
  texture.depth = source.ReadU32(p + 8);
  texture.pixels.clear();
  texture.colours.clear();

  const uint32_t depth = texture.depth;
  if (depth != 4 && depth != 8 && depth != kDirectColourDepth) throw EUnknownDepth(depth);

  const uint64_t cells = uint64_t{texture.width} * texture.height;
  if (cells > maxPixels) throw TooLarge(texture);
  TexturePlacement place;
  try {
    place = PlaceTexture(source, p, texture.width, texture.height, depth);
  } catch (const ETextureLayoutMismatch&) {
    MakeEmpty(texture);
    throw;
  }
  // A few hundred bytes can declare gigabytes; only bytes that exist are decoded.
  if (place.dataEnd > source.Size()) {
    MakeEmpty(texture);
    throw ETextureDataPastEnd();
  }
  if (depth == kDirectColourDepth) return DecodeDirectColour(source, p, texture);

  DecodeOffsets offsets;
  offsets.paletteOffset = place.paletteOffset;
  offsets.imageOffset = place.imageOffset;
  std::vector<uint8_t> image;
  try {
    texture.pixels.assign(cells, 0);
    // The read covers every byte the loops take, including dropped padding.
    image = ReadImageBytes(source, offsets.imageOffset, place.imageBytes);
  } catch (const std::bad_alloc&) {
    throw TooLarge(texture);
  }

  ReadPalette(source, *offsets.paletteOffset, texture, depth == 4 ? 16 : 256);
  if (depth == 8 && unswizzle) ReorderPalette(texture);
  if (cells == 0) return offsets;  // a zero width must not spin through billions of empty rows

  if (depth == 4) {
    ReadFourBit(image, unswizzle, place.paddedRowPairs, texture);
  } else {
    ReadEightBit(image, unswizzle, texture);
  }

  if (unswizzle) {
    SwapRowsInQuads(texture);
    SwapBlockHalves(texture);
    SortColumnSpans(texture);
  }
  return offsets;
}

}  // namespace txdview
