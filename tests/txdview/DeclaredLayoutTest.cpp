// Real dictionaries whose raster header declares another pixel data size
// than the fixed layout: mip levels, height-16 textures stored without
// padding, narrow textures. Expected pictures are built by the tests and
// stored through index maps of their own; the decoder's output is only
// compared with them.
#include <gtest/gtest.h>

#include "tests/common/ErrorText.h"
#include "tests/txdview/TxdFixtures.h"
#include "txdview/core/TxdErrors.h"
#include "txdview/core/TxdParser.h"

using namespace txdview;
using txdtest::Raw;
using txdtest::StoredImage;
using txdtest::StoredPalette;

namespace {

// Different in every 16 x 8 block and every row, so a misplaced block or row shows.
CurrentTexture Pattern(uint32_t w, uint32_t h, uint32_t depth) {
  const uint32_t colours = depth == 4 ? 16 : 256;
  return txdtest::Picture(w, h, depth,
                          [colours](uint32_t x, uint32_t y) { return (x * 7 + y * 13 + x / 16 * 5) % colours; });
}

// A picture stored in the console's order, optionally with smaller levels behind it.
sample::StoredTexture Store(const CurrentTexture& p, std::vector<std::vector<uint8_t>> mips = {}, bool padded = false) {
  auto t = Raw("t", "", p.width, p.height, p.depth, StoredImage(p, padded), StoredPalette(p));
  t.mips = std::move(mips);
  return t;
}

struct Decoded {
  CurrentTexture texture;
  DecodeOffsets offsets;
  uint64_t p = 0;  // raster header offset
  std::optional<std::string> problem;
};

// Decodes the last texture of the dictionary, which ends the file.
Decoded DecodeLast(const std::vector<uint8_t>& bytes) {
  MemorySource source(bytes);
  const auto listing = LoadDictionary(source);
  EXPECT_EQ(listing.error, "");
  Decoded d;
  const TextureEntry& entry = listing.entries.back();
  d.p = static_cast<uint64_t>(entry.rasterOffset);
  d.problem = TextureProblem(source, entry);
  d.offsets = DecodeTexture(source, entry, true, d.texture);
  return d;
}

void ExpectPicture(const CurrentTexture& decoded, const CurrentTexture& expected, const std::string& what) {
  ASSERT_EQ(decoded.width, expected.width) << what;
  ASSERT_EQ(decoded.height, expected.height) << what;
  EXPECT_EQ(decoded.pixels, expected.pixels) << what;
  for (size_t i = 0; i < (expected.depth == 4 ? 16u : 256u); ++i)
    ASSERT_EQ(decoded.palette[i], expected.palette[i]) << what << " entry " << i;
}

}  // namespace

TEST(DeclaredLayout, HeadersThatAgreeOrDeclareNothingKeepTheFixedLayout) {
  const auto eight = Pattern(32, 32, 8);
  const auto sixteen = Pattern(32, 16, 4);
  struct Case {
    std::string what;
    sample::StoredTexture texture;
    CurrentTexture expected;
    uint64_t paletteAfterP;
  };
  auto silent = Store(eight);
  silent.declaredSizeOverride = 0;
  auto levelsWithoutData = Store(eight);
  levelsWithoutData.levelCountOverride = 4;  // the declared size still agrees: one level is stored
  const Case cases[] = {
      {.what = "agreeing 8-bit", .texture = Store(eight), .expected = eight, .paletteAfterP = 236 + 1024},
      {.what = "declares nothing", .texture = silent, .expected = eight, .paletteAfterP = 236 + 1024},
      {.what = "level count without levels",
       .texture = levelsWithoutData,
       .expected = eight,
       .paletteAfterP = 236 + 1024},
      {.what = "height 16 with padding",
       .texture = Store(sixteen, {}, true),
       .expected = sixteen,
       .paletteAfterP = 236 + 32 * 16},
  };
  for (const Case& c : cases) {
    const Decoded d = DecodeLast(sample::BuildDictionary({c.texture}));
    ExpectPicture(d.texture, c.expected, c.what);
    EXPECT_EQ(d.offsets.paletteOffset, d.p + c.paletteAfterP) << c.what;
    EXPECT_EQ(d.offsets.imageOffset, d.p + 156) << c.what;
    EXPECT_EQ(d.problem, std::nullopt) << c.what;
  }
}

// Mipmapped textures: the first level lies where the fixed layout's image
// does, the palette after the whole declared block of levels.
TEST(DeclaredLayout, MipmappedTexturesShowTheirFirstLevelWithThePaletteAfterTheDeclaredBlock) {
  const auto level = [](size_t bytes) { return std::vector<uint8_t>(bytes, 0xA5); };
  struct Case {
    std::string what;
    CurrentTexture picture;
    std::vector<std::vector<uint8_t>> mips;
    uint64_t declared;
  };
  const Case cases[] = {
      {.what = "4-bit 32x32, 3 levels",
       .picture = Pattern(32, 32, 4),
       .mips = {level(128), level(32)},
       .declared = 592 + 208 + 112},
      {.what = "8-bit 64x32, 2 levels", .picture = Pattern(64, 32, 8), .mips = {level(512)}, .declared = 2128 + 592},
      // small levels stored padded to a whole block: more than the levels need
      {.what = "8-bit 32x32, 4 padded levels",
       .picture = Pattern(32, 32, 8),
       .mips = {level(256), level(256), level(256)},
       .declared = 1104 + 3 * 336},
      // a height-16 first level in the declared layout has no padding
      {.what = "4-bit 64x16, 2 levels", .picture = Pattern(64, 16, 4), .mips = {level(128)}, .declared = 592 + 208},
  };
  for (const Case& c : cases) {
    const Decoded d = DecodeLast(sample::BuildDictionary({txdtest::Flat("before", ""), Store(c.picture, c.mips)}));
    ExpectPicture(d.texture, c.picture, c.what);
    EXPECT_EQ(d.offsets.paletteOffset, d.p + 156 + c.declared) << c.what;
    EXPECT_EQ(d.problem, std::nullopt) << c.what;
  }
}

// Stored without the padding the fixed layout expects at height 16, the
// palette would lie past the end of a whole file.
TEST(DeclaredLayout, Height16TexturesStoredWithoutPaddingDecodeAndAreNotCalledCut) {
  const auto picture = Pattern(32, 16, 4);
  const auto bytes = sample::BuildDictionary({txdtest::Flat("before", ""), Store(picture)});
  const Decoded d = DecodeLast(bytes);
  ExpectPicture(d.texture, picture, "32x16");
  EXPECT_EQ(d.offsets.paletteOffset, d.p + 156 + 80 + 256);
  EXPECT_GT(d.p + 236 + 32 * 16 + 64, bytes.size());  // where the fixed layout would look
  EXPECT_EQ(d.problem, std::nullopt);
}

TEST(DeclaredLayout, ThirtyTwoBitTexturesWithMipLevelsShowTheirFirstLevel) {
  const auto picture = sample::DirectColourPicture(8, 4);
  auto stored = sample::StorePlain("t", "", picture);
  stored.mips = {std::vector<uint8_t>(32, 0x55)};
  const Decoded d = DecodeLast(sample::BuildDictionary({stored}));
  EXPECT_EQ(d.texture.colours, picture.colours);
}

// Never noise: a header that fits neither the layout nor its own level
// count is refused with the mismatch, and the texture stays empty.
TEST(DeclaredLayout, HeadersThatFitNothingAreRefusedWithTheMismatch) {
  const auto declaring = [](sample::StoredTexture t, uint32_t declared, uint32_t levels = 1) {
    t.declaredSizeOverride = declared;
    t.levelCountOverride = levels;
    return t;
  };
  const auto level = [](size_t bytes) { return std::vector<uint8_t>(bytes, 0x5A); };
  struct Case {
    std::string what;
    sample::StoredTexture texture;
    std::string reason;
  };
  const Case cases[] = {
      {.what = "one level, more declared",
       .texture = declaring(Store(Pattern(32, 32, 4)), 1296),
       .reason = "declared 1296 bytes, the layout needs 592"},
      {.what = "height 16, neither with nor without padding",
       .texture = declaring(Store(Pattern(32, 16, 4), {}, true), 400),
       .reason = "declared 400 bytes, the layout needs 592 (336 without the height-16 padding)"},
      {.what = "too little for its levels",
       .texture = declaring(Store(Pattern(32, 32, 8)), 1200, 3),
       .reason = "declared 1200 bytes for 3 mip levels, the layout needs at least 1584"},
      {.what = "more than the raster chunk",
       .texture = declaring(Store(Pattern(32, 32, 8), {level(256)}), 5000, 2),
       .reason = "declared 5000 bytes, more than its raster chunk of 2632 bytes holds"},
      {.what = "height 16 with levels: padding cannot be told",
       .texture = declaring(Store(Pattern(64, 16, 4), {level(128)}, true), 1400, 2),
       .reason = "declared 1400 bytes for 2 mip levels, which fits the height-16 layout both with and without padding"},
      // narrow textures: their stored order is only known for the fixed layout
      {.what = "narrow with levels",
       .texture = Store(Pattern(16, 16, 8), {level(64)}),
       .reason = "declared 480 bytes, the layout needs 336, and textures 16 pixels wide or narrower are read only "
                 "in the layout"},
      {.what = "32-bit, less than its image",
       .texture = declaring(sample::StorePlain("t", "", sample::DirectColourPicture(8, 4)), 50),
       .reason = "declared 50 bytes, the layout needs 208"},
  };
  for (const Case& c : cases) {
    const auto bytes = sample::BuildDictionary({c.texture});
    MemorySource source(bytes);
    const auto listing = LoadDictionary(source);
    ASSERT_EQ(listing.error, "") << c.what;
    CurrentTexture texture;
    const std::string error =
        testutil::ErrorOf<ETextureLayoutMismatch>([&] { DecodeTexture(source, listing.entries.at(0), true, texture); });
    EXPECT_EQ(error, c.reason) << c.what;
    EXPECT_TRUE(texture.width == 0 && texture.pixels.empty()) << c.what;
    EXPECT_EQ(TextureProblem(source, listing.entries[0]), c.reason) << c.what;
  }
}
