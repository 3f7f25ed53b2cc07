/*
 * Builds PS2 dictionaries byte for byte: the shipped sample, generated pattern pictures, and
 * deliberately broken records for tests. StorePlain and StoreSwizzled turn a decoded picture into
 * stored raster bytes; StoreSwizzled applies the inverse of the viewer's unswizzle steps.
 * BuildDictionary then wraps each StoredTexture in its chunk headers, name strings, 64-byte raster
 * header, transfer headers and closing extension. The override fields let a record's sizes or
 * level count disagree with its bytes.
 */
#include "txdview/tools/SampleDictionary.h"

#include <algorithm>
#include <cmath>

namespace txdview::sample {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutChunkHeader(std::vector<uint8_t>& out, uint32_t type, uint32_t size) {
  Put32(out, type);
  Put32(out, size);
  Put32(out, 0x0C02FFFF);  // library version stamp; never read
}

// NUL-terminated and zero-filled to a multiple of 4.
void PutText(std::vector<uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
  while (out.size() % 4 != 0) out.push_back(0);
}

// This is the length PutText writes: the text plus its NUL, rounded up to 4. "rings" gives (5 + 4)
// & ~3 = 8. It matches PutText only when the text starts on a multiple of 4, which holds because
// every chunk header here is 12 bytes.
size_t PaddedTextSize(const std::string& text) { return (text.size() + 4) & ~size_t{3}; }

// Writes 16 entries for 4-bit pictures and 256 otherwise, in stored order.
std::vector<uint8_t> StorePalette(const CurrentTexture& picture, bool reorder) {
  CurrentTexture copy;
  copy.palette = picture.palette;
  if (reorder && picture.depth == 8) ReorderPalette(copy);  // the reordering is its own inverse
  const size_t entries = picture.depth == 4 ? 16 : 256;
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < entries; ++i) bytes.insert(bytes.end(), copy.palette[i].begin(), copy.palette[i].end());
  return bytes;
}

}  // namespace

std::vector<uint8_t> BuildDictionary(const std::vector<StoredTexture>& textures,
                                     std::optional<uint16_t> countOverride) {
  std::vector<uint8_t> out;
  PutChunkHeader(out, 0x16, 0);
  PutChunkHeader(out, 0x01, 4);
  // An override lets the header claim a count other than the number of records written.
  const uint16_t count = countOverride.value_or(static_cast<uint16_t>(textures.size()));
  out.push_back(static_cast<uint8_t>(count));
  out.push_back(static_cast<uint8_t>(count >> 8));
  // PS2 dictionaries carry device id 6; the PC builder writes 1 or 2.
  out.push_back(6);  // device id
  out.push_back(0);

  for (const StoredTexture& t : textures) {
    // Raster payload: inner structure header, 64-byte raster header, the
    // data block's structure header, then the pixel block (each image behind
    // an 80-byte transfer header) and the palette block (likewise); padded so
    // the next record stays aligned.
    size_t pixelBlock = 80 + t.image.size();
    for (const auto& mip : t.mips) pixelBlock += 80 + mip.size();
    const size_t paletteBlock = 80 + t.palette.size();
    // 88 is the raster header's chunk header (12), the 64-byte header and the data block's chunk
    // header (12).
    const size_t payload = 88 + pixelBlock + paletteBlock;
    // Rounded up to a multiple of 4, so the next record starts aligned.
    const uint32_t rasterSize = t.rasterSizeOverride.value_or(static_cast<uint32_t>((payload + 3) & ~size_t{3}));
    // One level for the image plus one for each mip, unless overridden.
    const uint32_t levels = t.levelCountOverride.value_or(static_cast<uint32_t>(1 + t.mips.size()));
    // The texture chunk's size is left at 0.
    PutChunkHeader(out, 0x15, 0);
    PutChunkHeader(out, 0x01, 8);
    Put32(out, 0x00325350);  // platform "PS2"
    Put32(out, 0x1106);      // filter flags
    // The size counts the terminating NUL and the padding that PutText writes.
    PutChunkHeader(out, 0x02, static_cast<uint32_t>(PaddedTextSize(t.name)));
    PutText(out, t.name);
    PutChunkHeader(out, 0x02, static_cast<uint32_t>(PaddedTextSize(t.mask)));
    PutText(out, t.mask);
    // Remembers where the raster chunk header starts, so the padding below can be measured from
    // it.
    const size_t rasterStart = out.size();
    PutChunkHeader(out, 0x01, rasterSize);
    PutChunkHeader(out, 0x01, 64);
    const size_t header = out.size();
    Put32(out, t.width);
    Put32(out, t.height);
    Put32(out, t.depth);
    out.resize(header + 64, 0);
    const auto put32At = [&out](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    // The highest level index sits in 3 bits from bit 2. Three levels give 2 << 2 = 8; one level
    // gives 0. A level count of 0 would wrap and keep only the low bits.
    put32At(header + 28, ((levels - 1) & 7) << 2);  // TEX1: the highest mip level
    // The declared pixel size can be overridden to build layout mismatches; the palette size at
    // +52 is always true.
    put32At(header + 48, t.declaredSizeOverride.value_or(static_cast<uint32_t>(pixelBlock)));
    put32At(header + 52, static_cast<uint32_t>(paletteBlock));
    PutChunkHeader(out, 0x01, static_cast<uint32_t>(pixelBlock + paletteBlock));
    out.resize(out.size() + 80, 0);
    out.insert(out.end(), t.image.begin(), t.image.end());
    for (const auto& mip : t.mips) {
      out.resize(out.size() + 80, 0);
      out.insert(out.end(), mip.begin(), mip.end());
    }
    out.resize(out.size() + 80, 0);
    out.insert(out.end(), t.palette.begin(), t.palette.end());
    // Without an override, the raster is padded to exactly its declared size. With an override, no
    // padding is added, so the size field is free to disagree with the bytes.
    if (!t.rasterSizeOverride) out.resize(rasterStart + 12 + rasterSize, 0);
    PutChunkHeader(out, 0x03, 16);  // closing extension chunk, 28 bytes in all
    out.resize(out.size() + 16, 0);
  }
  return out;
}

// Stores a picture row by row with no reordering. A direct-colour picture writes each colour
// entry's bytes in turn, with no palette. An indexed picture stores its palette unreordered. At 4
// bits each byte packs two neighbouring pixels, the left one in the low nibble; at 8 bits each
// pixel is one byte.
StoredTexture StorePlain(const std::string& name, const std::string& mask, const CurrentTexture& p) {
  if (p.DirectColour()) {
    StoredTexture t{name, mask, p.width, p.height, p.depth, {}, {}, std::nullopt, {}, std::nullopt, std::nullopt};
    for (const PaletteEntry& c : p.colours) t.image.insert(t.image.end(), c.begin(), c.end());
    return t;
  }
  StoredTexture t{name,         mask, p.width,      p.height,    p.depth, {}, StorePalette(p, false),
                  std::nullopt, {},   std::nullopt, std::nullopt};
  for (uint32_t y = 0; y < p.height; ++y) {
    if (p.depth == 4) {
      for (uint32_t c = 0; c < p.width / 2; ++c) {
        t.image.push_back(static_cast<uint8_t>((p.At(2 * c, y) & 0x0F) | (p.At(2 * c + 1, y) << 4)));
      }
    } else {
      for (uint32_t x = 0; x < p.width; ++x) t.image.push_back(p.At(x, y));
    }
  }
  // The image is brought to the size the raster format needs, with zeros where the rows fall
  // short.
  t.image.resize(PixelByteCount(p.width, p.height, p.depth), 0);
  return t;
}

StoredTexture StoreSwizzled(const std::string& name, const std::string& mask, const CurrentTexture& p) {
  // Direct-colour pictures take the plain path.
  if (p.DirectColour()) return StorePlain(name, mask, p);  // 32-bit rasters are never reordered
  // Undo the column sort, then the half and row swaps (each its own inverse).
  CurrentTexture g = p;
  // In each 16-pixel span of a row, pixel i of the first half and pixel i of the second half
  // become neighbours: 0, 8, 1, 9, ... 7, 15. Pixels past the last whole span keep their place.
  for (uint32_t y = 0; y < g.height; ++y) {
    for (uint32_t b = 0; b < g.width / 16; ++b) {
      uint8_t span[16];
      for (uint32_t i = 0; i < 8; ++i) {
        span[2 * i] = p.At(16 * b + i, y);
        span[2 * i + 1] = p.At(16 * b + 8 + i, y);
      }
      for (uint32_t i = 0; i < 16; ++i) g.At(16 * b + i, y) = span[i];
    }
  }
  SwapBlockHalves(g);
  SwapRowsInQuads(g);

  // The palette is reordered, for 8-bit pictures only.
  StoredTexture t{name,         mask, p.width,      p.height,    p.depth, {}, StorePalette(p, true),
                  std::nullopt, {},   std::nullopt, std::nullopt};
  // Rows are written in pairs, column by column. At 4 bits each byte takes the even row's pixel in
  // the low nibble and the odd row's in the high one; at 8 bits the two pixels are consecutive
  // bytes.
  for (uint32_t r = 0; r < g.height / 2; ++r) {
    for (uint32_t x = 0; x < g.width; ++x) {
      if (g.depth == 4) {
        t.image.push_back(static_cast<uint8_t>((g.At(x, 2 * r) & 0x0F) | (g.At(x, 2 * r + 1) << 4)));
      } else {
        t.image.push_back(g.At(x, 2 * r));
        t.image.push_back(g.At(x, 2 * r + 1));
      }
    }
    // 4-bit pictures 16 rows high get one row-width of zero bytes after each row pair.
    if (g.depth == 4 && g.height == 16) t.image.resize(t.image.size() + g.width, 0);
  }
  // Brings the result to the format's byte count, as StorePlain does.
  t.image.resize(PixelByteCount(p.width, p.height, p.depth), 0);
  return t;
}

// The palette runs round the colour wheel using three sines 120 degrees apart, shifted by the
// seed. Alpha climbs from 0 to 128: at 16 colours, entry 15 gets 15 * 128 / 15 = 128.
CurrentTexture PatternPicture(uint32_t width, uint32_t height, uint32_t depth, uint32_t seed) {
  CurrentTexture p;
  p.width = width;
  p.height = height;
  p.depth = depth;
  p.pixels.assign(static_cast<size_t>(width) * height, 0);
  const int colours = depth == 4 ? 16 : 256;
  for (int i = 0; i < colours; ++i) {
    const double h = (i * 6.283185307179586) / colours + seed;
    p.palette[static_cast<size_t>(i)] = {
        static_cast<uint8_t>(127.5 + 127.5 * std::sin(h)), static_cast<uint8_t>(127.5 + 127.5 * std::sin(h + 2.094)),
        static_cast<uint8_t>(127.5 + 127.5 * std::sin(h + 4.189)), static_cast<uint8_t>(i * 128 / (colours - 1))};
  }
  const double cx = width / 2.0;
  const double cy = height / 2.0;
  for (uint32_t x = 0; x < width; ++x) {
    for (uint32_t y = 0; y < height; ++y) {
      // The distance is measured in half the longer side, so corners exceed 1. Together with the
      // wave, fmod wraps the distance into rings of index values.
      const double d = std::hypot(x - cx, y - cy) / (std::max(width, height) / 2.0);
      const double wave = std::sin(x * 0.2 + seed) * std::cos(y * 0.15) * 0.25;
      const double v = std::fmod(std::fabs(d + wave), 1.0);
      p.At(x, y) = static_cast<uint8_t>(v * (colours - 1));
    }
  }
  return p;
}

CurrentTexture DirectColourPicture(uint32_t width, uint32_t height) {
  CurrentTexture p;
  p.width = width;
  p.height = height;
  p.depth = kDirectColourDepth;
  p.colours.resize(static_cast<size_t>(width) * height);
  // Pixel centres run from 0 to width - 1. The max(1, ...) divisors below keep a 1-pixel side from
  // dividing by zero.
  const double cx = (width - 1) / 2.0;
  const double cy = (height - 1) / 2.0;
  const double corner = std::hypot(cx, cy);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // In a 1 x 1 picture the corner distance is 0, so its only pixel is treated as the centre.
      const double fade = corner > 0 ? 1.0 - std::hypot(x - cx, y - cy) / corner : 1.0;
      // Red rises left to right, green rises top to bottom, and blue falls left to right. Alpha is
      // 128 wherever fade is at least 2/3 and tapers to 0 at the corners.
      p.colours[static_cast<size_t>(y) * width + x] = {
          static_cast<uint8_t>(x * 255 / std::max<uint32_t>(1, width - 1)),
          static_cast<uint8_t>(y * 255 / std::max<uint32_t>(1, height - 1)),
          static_cast<uint8_t>(255 - x * 255 / std::max<uint32_t>(1, width - 1)),
          static_cast<uint8_t>(std::lround(128 * std::clamp(fade * 1.5, 0.0, 1.0)))};
    }
  }
  return p;
}

// Five records: four swizzled indexed pictures (8- and 4-bit, with and without masks) and one
// plain 32-bit picture.
std::vector<uint8_t> BuildSampleDictionary() {
  return BuildDictionary({
      StoreSwizzled("rings", "ringsm", PatternPicture(128, 128, 8, 1)),
      StoreSwizzled("stripes", "", PatternPicture(64, 32, 4, 2)),
      StoreSwizzled("badge", "badge_mask", PatternPicture(32, 16, 4, 3)),
      StoreSwizzled("sunset", "", PatternPicture(256, 64, 8, 4)),
      StorePlain("backdrop", "", DirectColourPicture(48, 32)),
  });
}

}  // namespace txdview::sample
