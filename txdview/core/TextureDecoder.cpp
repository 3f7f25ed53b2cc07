#include "txdview/core/TextureDecoder.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "txdview/core/TxdErrors.h"

namespace txdview {

namespace {

constexpr uint64_t kImageOffset = 156;
constexpr uint64_t kPaletteBase = 236;

void ReadPalette(ByteSource& source, uint64_t offset, CurrentTexture& texture, size_t entries) {
  std::vector<uint8_t> bytes(entries * 4);
  source.Read(offset, bytes.data(), bytes.size());
  for (size_t i = 0; i < entries; ++i) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * 4), 4, texture.Palette[i].begin());
  }
}

// Reads the whole image block at once; the caller made sure it lies within
// the file.
std::vector<uint8_t> ReadImageBytes(ByteSource& source, uint64_t offset, uint64_t count) {
  std::vector<uint8_t> bytes(count);
  if (count > 0) source.Read(offset, bytes.data(), bytes.size());
  return bytes;
}

void ReadFourBit(const std::vector<uint8_t>& bytes, bool unswizzle, CurrentTexture& t) {
  size_t k = 0;
  if (unswizzle) {
    for (uint32_t r = 0; r < t.Height / 2; ++r) {
      for (uint32_t x = 0; x < t.Width; ++x) {
        const uint8_t b = bytes[k++];
        t.At(x, 2 * r) = b & 0x0F;
        t.At(x, 2 * r + 1) = b >> 4;
      }
      if (t.Height == 16) k += t.Width;  // the pair's second half is padding
    }
  } else {
    for (uint32_t y = 0; y < t.Height; ++y) {
      for (uint32_t c = 0; c < t.Width / 2; ++c) {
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
    for (uint32_t r = 0; r < t.Height / 2; ++r) {
      for (uint32_t x = 0; x < t.Width; ++x) {
        t.At(x, 2 * r) = bytes[k++];
        t.At(x, 2 * r + 1) = bytes[k++];
      }
    }
  } else {
    for (uint32_t y = 0; y < t.Height; ++y) {
      for (uint32_t x = 0; x < t.Width; ++x) t.At(x, y) = bytes[k++];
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

std::optional<uint64_t> TextureDataEnd(uint64_t rasterOffset, uint32_t width, uint32_t height, uint32_t depth) {
  const auto add = [](uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; };
  const uint64_t pixelBytes = PixelByteCount(width, height, depth);
  switch (depth) {
    case 4: return add(add(rasterOffset, kPaletteBase + 16 * 4), pixelBytes);
    case 8: return add(add(rasterOffset, kPaletteBase + 256 * 4), pixelBytes);
    case kDirectColourDepth: return add(add(rasterOffset, kImageOffset), pixelBytes);
    default: return std::nullopt;
  }
}

bool TextureDataInFile(const TextureEntry& entry, uint64_t fileSize) {
  const auto end =
      TextureDataEnd(static_cast<uint64_t>(entry.RasterOffset), entry.Width, entry.Height, entry.Depth);
  return !end || *end <= fileSize;
}

void SwapRowsInQuads(CurrentTexture& t) {
  for (uint32_t x = 0; x < t.Width; ++x) {
    for (uint32_t q = 0; q < t.Height / 4; ++q) std::swap(t.At(x, 4 * q + 1), t.At(x, 4 * q + 2));
  }
}

void SwapBlockHalves(CurrentTexture& t) {
  for (uint32_t b = 0; b < t.Width / 16; ++b) {
    for (uint32_t k = 0; k < t.Height / 8; ++k) {
      for (uint32_t y = 8 * k + 2; y <= 8 * k + 5; ++y) {
        for (uint32_t i = 0; i < 8; ++i) std::swap(t.At(16 * b + i, y), t.At(16 * b + 8 + i, y));
      }
    }
  }
}

void SortColumnSpans(CurrentTexture& t) {
  uint8_t span[16];
  for (uint32_t y = 0; y < t.Height; ++y) {
    for (uint32_t b = 0; b < t.Width / 16; ++b) {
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
    for (size_t j = 0; j < 8; ++j) std::swap(t.Palette[32 * g + 8 + j], t.Palette[32 * g + 16 + j]);
  }
}

namespace {

// Leaves the texture empty, so nothing later walks a grid that was never
// allocated.
void MakeEmpty(CurrentTexture& texture) {
  texture.Width = texture.Height = 0;
  texture.Pixels.clear();
  texture.Colours.clear();
}

// Empties the texture and gives the error to throw.
ETextureTooLarge TooLarge(CurrentTexture& texture) {
  const std::string size = std::to_string(texture.Width) + " x " + std::to_string(texture.Height);
  MakeEmpty(texture);
  return ETextureTooLarge("Texture size " + size + " is too large to decode!");
}

// A 32-bit raster lies in the file exactly as Colours holds it.
DecodeOffsets DecodeDirectColour(ByteSource& source, uint64_t p, CurrentTexture& texture) {
  DecodeOffsets offsets;
  offsets.ImageOffset = p + kImageOffset;
  try {
    texture.Colours.assign(static_cast<size_t>(texture.Width) * texture.Height, PaletteEntry{});
  } catch (const std::bad_alloc&) {
    throw TooLarge(texture);
  }
  if (!texture.Colours.empty()) {
    source.Read(offsets.ImageOffset, texture.Colours.front().data(), texture.Colours.size() * sizeof(PaletteEntry));
  }
  return offsets;
}

}  // namespace

DecodeOffsets DecodeTexture(ByteSource& source, const TextureEntry& entry, bool unswizzle, CurrentTexture& texture,
                            uint64_t maxPixels) {
  const uint64_t p = static_cast<uint64_t>(entry.RasterOffset);
  texture.Width = source.ReadU32(p);
  texture.Height = source.ReadU32(p + 4);
  texture.Depth = source.ReadU32(p + 8);
  texture.Pixels.clear();
  texture.Colours.clear();

  const uint32_t depth = texture.Depth;
  if (depth != 4 && depth != 8 && depth != kDirectColourDepth) throw EUnknownDepth(depth);

  const uint64_t cells = uint64_t{texture.Width} * texture.Height;
  if (cells > maxPixels) throw TooLarge(texture);
  // A few hundred bytes can declare gigabytes; only bytes that exist are decoded.
  if (*TextureDataEnd(p, texture.Width, texture.Height, depth) > source.Size()) {
    MakeEmpty(texture);
    throw ETextureDataPastEnd();
  }
  if (depth == kDirectColourDepth) return DecodeDirectColour(source, p, texture);

  DecodeOffsets offsets;
  const uint64_t pixelBytes = PixelByteCount(texture.Width, texture.Height, depth);
  offsets.PaletteOffset = p + kPaletteBase + pixelBytes;
  offsets.ImageOffset = p + kImageOffset;
  std::vector<uint8_t> image;
  try {
    texture.Pixels.assign(cells, 0);
    // The read covers every byte the loops take, including dropped padding.
    const uint64_t readBytes =
        (depth == 4 && unswizzle && texture.Height == 16) ? cells : pixelBytes;
    image = ReadImageBytes(source, offsets.ImageOffset, readBytes);
  } catch (const std::bad_alloc&) {
    throw TooLarge(texture);
  }

  ReadPalette(source, *offsets.PaletteOffset, texture, depth == 4 ? 16 : 256);
  if (depth == 8 && unswizzle) ReorderPalette(texture);
  if (cells == 0) return offsets;  // a zero width must not spin through billions of empty rows

  if (depth == 4) {
    ReadFourBit(image, unswizzle, texture);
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
