/*
 * Checks how DecodeTexture turns one listed record of a texture dictionary, held in a
 * MemorySource, into a CurrentTexture plus the DecodeOffsets of its image and palette. Each test
 * builds bytes with the sample and txdtest fixtures, lists them with LoadDictionary and decodes
 * the chosen entry with the unswizzle filter on or off. Depths 4 and 8 fill pixels and palette,
 * while depth 32 fills colours instead. The offsets follow a fixed layout: the image starts 156
 * bytes past the raster offset, and the palette starts 80 bytes past the end of the image area.
 * Truncated, oversized and unknown-depth records must throw, and the texture's width must stay 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "tests/common/ErrorText.h"
#include "tests/txdview/TxdFixtures.h"
#include "txdview/core/TextureStatus.h"
#include "txdview/core/TxdErrors.h"
#include "txdview/core/TxdParser.h"

using namespace txdview;
using txdtest::Raw;

namespace {

// Bytes run start, start + 1, and so on, wrapping modulo 256 as uint8_t, so each pixel's value
// names its position in the stored image; Iota(12) gives 0 to 11.
std::vector<uint8_t> Iota(size_t n, uint8_t start = 0) {
  std::vector<uint8_t> v(n);
  std::iota(v.begin(), v.end(), start);
  return v;
}

// Palette entry i = (i, 0, 0, 128).
std::vector<uint8_t> MarkedPalette(size_t entries) {
  // Each entry is four bytes, so 256 entries make the 1024-byte palette and 16 make the 64-byte
  // one; the red byte alone tells where an entry came from.
  std::vector<uint8_t> p;
  for (size_t i = 0; i < entries; ++i) p.insert(p.end(), {static_cast<uint8_t>(i), 0, 0, 128});
  return p;
}

// Keeps the decode result together with the entry's raster offset, so the tests can check the
// returned offsets relative to it.
struct Decoded {
  CurrentTexture texture;
  DecodeOffsets offsets;
  int64_t rasterOffset = 0;
};

// Lists the dictionary and decodes entry 0 from the same source; at(0) throws on an empty listing
// after the EXPECT has already recorded the failure.
Decoded DecodeFirst(const std::vector<uint8_t>& bytes, bool unswizzle) {
  MemorySource source(bytes);
  const auto listing = LoadDictionary(source);
  EXPECT_FALSE(listing.entries.empty());
  Decoded d;
  d.rasterOffset = listing.entries.at(0).rasterOffset;
  d.offsets = DecodeTexture(source, listing.entries[0], unswizzle, d.texture);
  return d;
}

}  // namespace

TEST(TextureDecoder, EightBitWithoutFilterTakesRowsAndPaletteInFileOrder) {
  const auto d = DecodeFirst(sample::BuildDictionary({Raw("t", "", 4, 3, 8, Iota(12), MarkedPalette(256))}), false);
  for (uint32_t y = 0; y < 3; ++y)
    for (uint32_t x = 0; x < 4; ++x) EXPECT_EQ(d.texture.At(x, y), y * 4 + x);
  for (size_t i = 0; i < 256; ++i) EXPECT_EQ(d.texture.palette[i][0], i);
  // The palette follows at 236 plus the image's byte count, here 236 + 12 for 4 x 3 one-byte
  // pixels.
  EXPECT_EQ(d.offsets.imageOffset, static_cast<uint64_t>(d.rasterOffset) + 156);
  EXPECT_EQ(d.offsets.paletteOffset, static_cast<uint64_t>(d.rasterOffset) + 236 + 12);
}

TEST(TextureDecoder, FilterTradesPaletteEntries8To15With16To23InEveryGroupOf32) {
  const auto d = DecodeFirst(sample::BuildDictionary({Raw("t", "", 2, 2, 8, Iota(4), MarkedPalette(256))}), true);
  for (size_t g = 0; g < 8; ++g) {
    for (size_t j = 0; j < 8; ++j) {
      // Within each group of 32, entries 0-7 and 24-31 stay put while 8-15 and 16-23 trade places;
      // in group 1, position 40 holds red 48.
      EXPECT_EQ(d.texture.palette[32 * g + j][0], 32 * g + j);
      EXPECT_EQ(d.texture.palette[32 * g + 8 + j][0], 32 * g + 16 + j);
      EXPECT_EQ(d.texture.palette[32 * g + 16 + j][0], 32 * g + 8 + j);
      EXPECT_EQ(d.texture.palette[32 * g + 24 + j][0], 32 * g + 24 + j);
    }
  }
  // 2 x 2 is read as one row pair, column by column, and not reordered further
  EXPECT_EQ(d.texture.At(0, 0), 0);
  EXPECT_EQ(d.texture.At(0, 1), 1);
  EXPECT_EQ(d.texture.At(1, 0), 2);
  EXPECT_EQ(d.texture.At(1, 1), 3);
}

// The three steps as index maps, written independently of the in-place
// swaps: final(x, y) = read[halfSwap(sort(x), y)][rowSwap(y)].
TEST(TextureDecoder, FilterAppliesRowSwapHalfSwapAndColumnSortIn16By8Blocks) {
  const uint32_t w = 32, h = 16;
  const auto d = DecodeFirst(sample::BuildDictionary({Raw("t", "", w, h, 8, Iota(w * h), MarkedPalette(256))}), true);
  // Pixel values wrap at 256, hence the & 0xFF. Each row pair is stored column by column with two
  // bytes per column, so read (x, y) sits at the pair start (y / 2) * w * 2, plus 2x, plus y % 2.
  const auto read = [&](uint32_t x, uint32_t y) { return ((y / 2) * w * 2 + x * 2 + y % 2) & 0xFF; };
  const auto rowSwap = [](uint32_t y) { return y % 4 == 1 ? y + 1 : y % 4 == 2 ? y - 1 : y; };
  // Rows 2 to 5 of each 8-row block take their column from the other half of the 16-column block.
  const auto halfSwap = [](uint32_t x, uint32_t y) { return (y % 8 >= 2 && y % 8 <= 5) ? x ^ 8u : x; };
  // Inside each 16-column block, the first 8 shown columns come from the even stored columns and
  // the next 8 from the odd ones; x = 9 gives i = 9 and stored column 3.
  const auto sort = [](uint32_t x) {
    const uint32_t i = x % 16;
    return x - i + (i < 8 ? 2 * i : 2 * (i - 8) + 1);
  };
  // ASSERT stops at the first mismatch instead of reporting all 512 pixels.
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      ASSERT_EQ(d.texture.At(x, y), read(halfSwap(sort(x), y), rowSwap(y))) << x << "," << y;
  EXPECT_EQ(d.texture.At(1, 2), read(10, 1));  // 21: sort 1 -> 2, half swap -> 10, row 2 -> 1
  EXPECT_EQ(d.texture.At(1, 2), 21);
}

TEST(TextureDecoder, NarrowTexturesGetTheRowSwapOnly) {
  const auto d = DecodeFirst(sample::BuildDictionary({Raw("t", "", 8, 4, 8, Iota(32), MarkedPalette(256))}), true);
  // Width 8 is less than one 16-column block, so neither the column sort nor the half swap shows.
  // Only rows 1 and 2 of each four trade places: shown row 1 is read row 2, whose bytes start at
  // 16.
  const auto read = [](uint32_t x, uint32_t y) { return (y / 2) * 16 + x * 2 + y % 2; };
  for (uint32_t x = 0; x < 8; ++x) {
    EXPECT_EQ(d.texture.At(x, 0), read(x, 0));
    EXPECT_EQ(d.texture.At(x, 1), read(x, 2));
    EXPECT_EQ(d.texture.At(x, 2), read(x, 1));
    EXPECT_EQ(d.texture.At(x, 3), read(x, 3));
  }
}

TEST(TextureDecoder, FourBitHeight16DropsAPaddingRowAfterEachPair) {
  const uint32_t w = 8;
  // each pair: w data bytes (nibbles 1 and 2), then w padding bytes of 0xFF
  std::vector<uint8_t> image;
  for (int pair = 0; pair < 8; ++pair) {
    image.insert(image.end(), w, 0x21);
    image.insert(image.end(), w, 0xFF);
  }
  // At depth 4 and height 16, the image area is w * 16 = 128 bytes, twice the 64 bytes that 8 x 16
  // nibbles need, so the palette still comes after all 128 bytes.
  const auto d = DecodeFirst(sample::BuildDictionary({Raw("t", "", w, 16, 4, image, MarkedPalette(16))}), true);
  EXPECT_EQ(d.offsets.paletteOffset, static_cast<uint64_t>(d.rasterOffset) + 236 + w * 16);
  // Each 0xFF padding byte would yield nibble 15. Since none shows, the decoder skipped every
  // padding row, yet palette entry 15 was still loaded.
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < w; ++x) ASSERT_NE(d.texture.At(x, y), 15) << x << "," << y;
  EXPECT_EQ(d.texture.palette[15][0], 15);
}

TEST(TextureDecoder, FourBitHeight32ReadsEveryByte) {
  const uint32_t w = 8;
  // At height 32, the w * 16 = 128 bytes hold exactly 8 x 32 nibbles, so no byte is padding and
  // every byte feeds the grid.
  std::vector<uint8_t> image(w * 16, 0x21);
  image.back() = 0xF1;  // the last byte's high nibble must arrive in the grid
  const auto d = DecodeFirst(sample::BuildDictionary({Raw("t", "", w, 32, 4, image, MarkedPalette(16))}), true);
  EXPECT_EQ(d.offsets.paletteOffset, static_cast<uint64_t>(d.rasterOffset) + 236 + w * 16);
  int fifteen = 0;
  for (uint8_t v : d.texture.pixels) fifteen += v == 15;
  // The other bytes, all 0x21, yield only 1 and 2, so exactly one 15 must come from the last byte.
  EXPECT_EQ(fifteen, 1);
}

TEST(TextureDecoder, FourBitWithoutFilterTakesLowNibbleFirstAndDropsNothing) {
  // height 16 keeps its double-size image area, but rows are read plainly
  std::vector<uint8_t> image(4 * 16, 0);
  image[0] = 0xBA;
  image[2] = 0xDC;  // row 1
  const auto d = DecodeFirst(sample::BuildDictionary({Raw("t", "", 4, 16, 4, image, MarkedPalette(16))}), false);
  // Without the filter, each row is w / 2 = 2 bytes in order with the low nibble on the left: 0xBA
  // gives A then B, and row 1 starts at byte 2.
  EXPECT_EQ(d.texture.At(0, 0), 0xA);
  EXPECT_EQ(d.texture.At(1, 0), 0xB);
  EXPECT_EQ(d.texture.At(0, 1), 0xC);
  EXPECT_EQ(d.texture.At(1, 1), 0xD);
  // The palette offset still counts the doubled 64-byte area (4 * 16), although the plain read
  // covers only its first 32 bytes.
  EXPECT_EQ(d.offsets.paletteOffset, static_cast<uint64_t>(d.rasterOffset) + 236 + 64);
}

// Round trip: StoreSwizzled writes a pattern picture in storage order, and the filtered decode
// must restore every pixel and palette entry. The cases cover several blocks, a height of 12 that
// is not a whole 8-row block, the padded 4-bit height of 16, and an 8 x 8 picture narrower than
// one block.
TEST(TextureDecoder, StoredPicturesComeBackWithTheFilter) {
  struct Case {
    uint32_t w, h, depth;
  };
  const Case cases[] = {
      {.w = 64, .h = 32, .depth = 8}, {.w = 48, .h = 24, .depth = 8}, {.w = 32, .h = 16, .depth = 4},
      {.w = 32, .h = 64, .depth = 4}, {.w = 8, .h = 8, .depth = 4},   {.w = 16, .h = 12, .depth = 8},
  };
  for (const Case& c : cases) {
    const auto picture = sample::PatternPicture(c.w, c.h, c.depth, 7);
    const auto d = DecodeFirst(sample::BuildDictionary({sample::StoreSwizzled("p", "", picture)}), true);
    EXPECT_EQ(d.texture.pixels, picture.pixels) << c.w << "x" << c.h << "@" << c.depth;
    // Only 16 entries are compared at depth 4, since a 4-bit palette holds no more.
    for (size_t i = 0; i < (c.depth == 4 ? 16u : 256u); ++i) ASSERT_EQ(d.texture.palette[i], picture.palette[i]);
  }
}

TEST(TextureDecoder, FourBitDecodeKeepsPaletteEntriesAbove15) {
  CurrentTexture texture;
  texture.palette[200] = {1, 2, 3, 4};
  const auto bytes = sample::BuildDictionary({Raw("t", "", 2, 2, 4, {0x10, 0x32}, MarkedPalette(16))});
  MemorySource source(bytes);
  // A 4-bit decode writes palette entries 0-15 only and leaves the rest of the caller's palette as
  // it was.
  DecodeTexture(source, LoadDictionary(source).entries.at(0), false, texture);
  EXPECT_EQ(texture.palette[200], (PaletteEntry{1, 2, 3, 4}));
  EXPECT_EQ(texture.palette[3][0], 3);
}

// Image and palette must lie within the file; the cut happens at each edge.
TEST(TextureDecoder, DataPastTheEndOfTheFileIsRefused) {
  const auto bytes =
      sample::BuildDictionary({Raw("t", "", 16, 16, 8, std::vector<uint8_t>(256, 0x77), MarkedPalette(256))});
  MemorySource full(bytes);
  const TextureEntry entry = LoadDictionary(full).entries.at(0);
  // The image runs from raster + 156 for 256 bytes; the palette runs from raster + 236 + 256 for
  // 256 * 4 = 1024 bytes.
  const uint64_t paletteEnd = static_cast<uint64_t>(entry.rasterOffset) + 236 + 256 + 1024;
  struct Case {
    std::string what;
    uint64_t fileSize;
    bool refused;
  };
  // The first size works out to raster + 256, which ends 100 bytes into the image that starts at
  // raster + 156.
  const Case cases[] = {
      {.what = "image cut", .fileSize = paletteEnd - 1024 - 80 - 156, .refused = true},
      {.what = "palette one byte short", .fileSize = paletteEnd - 1, .refused = true},
      {.what = "file ends with the palette", .fileSize = paletteEnd, .refused = false},
  };
  for (const Case& c : cases) {
    // Each case copies a prefix of the full file but reuses the entry listed from the whole file,
    // so the decoder, not the listing, meets the short file.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.fileSize));
    MemorySource source(cut);
    CurrentTexture texture;
    const std::string error =
        testutil::ErrorOf<ETextureDataPastEnd>([&] { DecodeTexture(source, entry, false, texture); });
    EXPECT_EQ(error, c.refused ? "Texture data runs past the end of the file" : "") << c.what;
    // TextureProblem reports the same refusal without decoding, so for every size it must agree
    // with the throw.
    EXPECT_EQ(TextureProblem(source, entry).has_value(), c.refused) << c.what;
    if (c.refused) {
      EXPECT_TRUE(texture.width == 0 && texture.pixels.empty()) << c.what;
    }
  }
}

// A file of a few hundred bytes once declared hundreds of megabytes of
// pixels, which were read as zeros and exported. Nothing may be read or
// sized by a claim the file cannot back.
TEST(TextureDecoder, HugeClaimsInASmallFileReadNothingBig) {
  // Records the largest count asked of Read in one call, which bounds how much any decode step
  // tried to fetch at once.
  class ReadSpy : public MemorySource {
   public:
    using MemorySource::MemorySource;
    size_t Read(uint64_t offset, uint8_t* out, size_t count) override {
      largest = std::max(largest, count);
      return MemorySource::Read(offset, out, count);
    }
    size_t largest = 0;
  };
  for (const uint32_t depth : {4u, 8u, 32u}) {
    // DeclaringLayout makes the header claim 80 plus PixelByteCount for 8192 x 4096, far beyond
    // the fewer than 400 bytes actually present.
    const auto bytes = sample::BuildDictionary({txdtest::DeclaringLayout(Raw("big", "", 8192, 4096, depth, {}, {}))});
    ASSERT_LT(bytes.size(), 400u);
    ReadSpy source(bytes);
    const TextureEntry entry = LoadDictionary(source).entries.at(0);
    EXPECT_EQ(TextureProblem(source, entry), "Texture data runs past the end of the file");
    CurrentTexture texture;
    EXPECT_THROW(DecodeTexture(source, entry, true, texture), ETextureDataPastEnd) << depth;
    // No single request may exceed 64 KiB, so the decoder must refuse before reading anything
    // sized by the claim.
    EXPECT_LE(source.largest, 64u * 1024) << depth;
  }
  // sizes whose byte count does not fit 64 bits do not wrap round to "fits"
  MemorySource nothing(nullptr, 0);
  // 0xFFFFFFFF squared times 4 bytes is about 2^66, which does not fit in 64 bits; dataEnd must
  // saturate at UINT64_MAX rather than wrap to a small value that would fit.
  EXPECT_EQ(PlaceTexture(nothing, 100, 0xFFFFFFFF, 0xFFFFFFFF, 32).dataEnd, UINT64_MAX);
  // PlaceTexture rejects depth 24 on its own, not only through DecodeTexture.
  EXPECT_THROW(PlaceTexture(nothing, 100, 4, 4, 24), EUnknownDepth);
}

TEST(TextureDecoder, UnsupportedDepthsRaiseTheDepthMessage) {
  for (uint32_t depth : {0u, 16u, 24u}) {
    // The listing accepts the record whatever its depth; only decoding rejects 0, 16 and 24, and
    // the message names the depth.
    const auto bytes = sample::BuildDictionary({Raw("t", "", 4, 4, depth, {}, {})});
    MemorySource source(bytes);
    const auto listing = LoadDictionary(source);
    ASSERT_EQ(listing.entries.size(), 1u);
    CurrentTexture texture;
    try {
      DecodeTexture(source, listing.entries[0], true, texture);
      // Reached only when no exception was thrown.
      ADD_FAILURE() << depth;
    } catch (const EUnknownDepth& e) {
      EXPECT_EQ(std::string(e.what()), "Unknown palette size detected!!! (" + std::to_string(depth) + ")");
    }
  }
}

// 32-bit rasters as the games store them: R, G, B, A per pixel, row after
// row from the top, at the image offset; no palette and no reordering.
TEST(TextureDecoder, ThirtyTwoBitRastersAreReadInFileOrderWithOrWithoutTheFilter) {
  const uint32_t w = 33, h = 17;  // wide and tall enough for every reordering step to show
  std::vector<uint8_t> image;
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      image.insert(image.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y),
                                 static_cast<uint8_t>((x + y) % 129)});
    }
  }
  const auto bytes = sample::BuildDictionary({Raw("shirt", "", w, h, 32, image, {}), txdtest::Flat("after", "")});
  MemorySource source(bytes);
  const auto listing = LoadDictionary(source);
  ASSERT_EQ(listing.error, "");  // the record's size covers its colours: the next record lists
  ASSERT_EQ(listing.entries.size(), 2u);
  EXPECT_EQ(listing.entries[0].listLine, "1. shirt  |  33 x 17 (32bit)");
  // The filter flag has no effect at depth 32: both passes check the same file-order colours and
  // offsets.
  for (const bool filter : {true, false}) {
    CurrentTexture texture;
    texture.palette[7] = {1, 2, 3, 4};
    const auto offsets = DecodeTexture(source, listing.entries[0], filter, texture);
    EXPECT_FALSE(offsets.paletteOffset.has_value());
    EXPECT_EQ(offsets.imageOffset, static_cast<uint64_t>(listing.entries[0].rasterOffset) + 156);
    EXPECT_TRUE(texture.DirectColour());
    EXPECT_TRUE(texture.pixels.empty());
    EXPECT_EQ(texture.palette[7], (PaletteEntry{1, 2, 3, 4}));  // untouched
    ASSERT_EQ(texture.colours.size(), size_t{w} * h);
    for (uint32_t y = 0; y < h; ++y) {
      for (uint32_t x = 0; x < w; ++x) {
        ASSERT_EQ(texture.ColourAt(x, y),
                  (PaletteEntry{static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y),
                                static_cast<uint8_t>((x + y) % 129)}))
            << x << "," << y << " filter " << filter;
      }
    }
    // The index passed is 0-based and the text counts from 1; a direct-colour texture names its
    // kind in place of a palette offset.
    EXPECT_EQ(TextureLoadedStatus(0, "0.01", offsets),
              "Texture 1 loaded within 0.01 seconds. 32bit direct colour; Image offset: " +
                  std::to_string(offsets.imageOffset));
  }
  // a paletted texture names its palette offset
  CurrentTexture texture;
  const auto offsets = DecodeTexture(source, listing.entries[1], true, texture);
  EXPECT_EQ(TextureLoadedStatus(1, "0.00", offsets),
            "Texture 2 loaded within 0.00 seconds. Palette offset: " + std::to_string(*offsets.paletteOffset) +
                "; Image offset: " + std::to_string(offsets.imageOffset));
  // colours cut by the end of the file are refused like a cut palette
  const uint64_t coloursEnd = static_cast<uint64_t>(listing.entries[0].rasterOffset) + 156 + w * h * 4;
  const auto cut = std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(coloursEnd - 1));
  MemorySource cutSource(cut);
  EXPECT_THROW(DecodeTexture(cutSource, listing.entries[0], true, texture), ETextureDataPastEnd);
}

TEST(TextureDecoder, AbsurdSizesGiveAClearErrorAndZeroWidthsDecodeEmpty) {
  for (const uint32_t depth : {8u, 32u}) {
    const auto huge = sample::BuildDictionary({Raw("t", "", 0xFFFFFFFF, 0xFFFFFFFF, depth, {}, {})});
    MemorySource source(huge);
    CurrentTexture texture;
    // The inner catch checks the message and then rethrows, so EXPECT_THROW still sees the
    // exception type.
    EXPECT_THROW(
        {
          try {
            DecodeTexture(source, LoadDictionary(source).entries.at(0), true, texture);
          } catch (const ETextureTooLarge& e) {
            EXPECT_EQ(std::string(e.what()), "Texture size 4294967295 x 4294967295 is too large to decode!");
            throw;
          }
        },
        ETextureTooLarge);
    EXPECT_EQ(texture.width, 0u);  // nothing left for a caller to walk
  }

  // width 0 with an enormous height has no pixels: it must not loop over the rows
  CurrentTexture texture;
  // One texture is shared by both iterations, so the depth-32 checks run on an object the depth-4
  // decode already used.
  for (const uint32_t depth : {4u, 32u}) {
    const auto empty = sample::BuildDictionary(
        {Raw("t", "", 0, 0xFFFFFFFF, depth, {}, depth == 4 ? MarkedPalette(16) : std::vector<uint8_t>{})});
    MemorySource emptySource(empty);
    DecodeTexture(emptySource, LoadDictionary(emptySource).entries.at(0), true, texture);
    EXPECT_TRUE(texture.pixels.empty());
    EXPECT_TRUE(texture.colours.empty());
  }
}
