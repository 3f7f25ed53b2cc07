/*
 * Checks the PC texture path end to end on dictionaries made by the sample builder: each test sets
 * up StoredPcTexture records, sometimes with overridden sizes, formats or a cut file, turns them
 * into bytes with BuildPcDictionary, lists them with LoadDictionary over a MemorySource and
 * decodes entries with DecodeTexture. Decoded colours are compared with PcReference's separate
 * definitions for random images and with worked values for single pixels. Refused textures must
 * give exact messages, from DecodeTexture and also from TextureProblem unless the fault only shows
 * while decoding. Further tests cover list lines, offsets in the status line, how a listing ends
 * on a record it cannot walk, and what the exports write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tests/common/TempDir.h"

#include "tests/txdview/PcReference.h"
#include "txdview/core/ExportRun.h"
#include "txdview/core/PcTextureParser.h"
#include "txdview/core/TextureStatus.h"
#include "txdview/core/TxdErrors.h"
#include "txdview/core/TxdParser.h"
#include "txdview/tools/PcSampleDictionary.h"

using namespace txdview;
using sample::BuildPcDictionary;
using sample::PcTexture;
using sample::StoredPcTexture;
using txdtest::Rgba;

namespace {

constexpr TexturePlatform kBothPlatforms[] = {TexturePlatform::Direct3D8, TexturePlatform::Direct3D9};

// The same seed gives the same bytes on every run; with below set each byte is random() % below,
// so below 16 keeps PAL4 indices inside a 16-colour palette.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed, uint8_t below = 0) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(below ? random() % below : random());
  return bytes;
}

struct Decoded {
  DictionaryListing listing;
  CurrentTexture texture;
  DecodeOffsets offsets;
};

// Lists the bytes and decodes the first entry with unswizzling on; when nothing is listed it
// returns an empty texture and default offsets, so the caller's size checks fail instead.
Decoded DecodeFirst(const std::vector<uint8_t>& bytes) {
  MemorySource source(bytes);
  Decoded d{LoadDictionary(source), {}, {}};
  EXPECT_EQ(d.listing.error, "");
  if (d.listing.entries.empty()) return d;
  d.offsets = DecodeTexture(source, d.listing.entries[0], true, d.texture);
  return d;
}

// The error DecodeTexture gives for the first texture. The listing's check
// (TextureProblem) names the same unless onDecodeOnly: formats and pixel
// values are only seen when decoding.
std::string ProblemOfFirst(const std::vector<uint8_t>& bytes, bool onDecodeOnly) {
  MemorySource source(bytes);
  const auto listing = LoadDictionary(source);
  EXPECT_EQ(listing.entries.size(), 1u) << listing.error;
  if (listing.entries.empty()) return "not listed";
  CurrentTexture texture;
  // Stays "decoded" when DecodeTexture throws nothing.
  std::string thrown = "decoded";
  try {
    DecodeTexture(source, listing.entries[0], true, texture);
  } catch (const ETextureError& e) {
    thrown = e.what();
    // A refused texture must leave no decoded colours behind.
    EXPECT_EQ(texture.colours.size(), 0u);
  }
  // For faults seen only while decoding, the listing check must find nothing; otherwise it must
  // report the very message that was thrown.
  EXPECT_EQ(TextureProblem(source, listing.entries[0]), onDecodeOnly ? std::nullopt : std::optional(thrown));
  return thrown;
}

// A texture of the format, 5 x 3 pixels (cut DXT blocks), filled with
// random bytes and a full palette.
StoredPcTexture RandomTexture(TexturePlatform platform, PcFormat format, uint32_t seed) {
  StoredPcTexture t = PcTexture(platform, "tex", format, 5, 3);
  // 1024 bytes is 256 colours of four bytes; the 64 bytes for PAL4 are 16 colours, which is why
  // the PAL4 indices below are kept under 16.
  if (format == PcFormat::Pal8) t.palette = RandomBytes(1024, seed + 1);
  if (format == PcFormat::Pal4) t.palette = RandomBytes(64, seed + 1);
  t.levels.push_back(RandomBytes(PcLevelBytes(format, 5, 3, t.depth), seed, format == PcFormat::Pal4 ? 16 : 0));
  t.levels.push_back(RandomBytes(PcLevelBytes(format, 2, 1, t.depth), seed + 2));  // a mip level, never shown
  return t;
}

struct FormatCase {
  PcFormat format;
  const char* name;
};
// The names are what the list line and DecodeOffsets' format are expected to show.
constexpr FormatCase kFormats[] = {
    {PcFormat::Dxt1, "DXT1"},  {PcFormat::Dxt3, "DXT3"},     {PcFormat::Dxt5, "DXT5"},  {PcFormat::Argb8888, "8888"},
    {PcFormat::Rgb888, "888"}, {PcFormat::Argb1555, "1555"}, {PcFormat::Rgb565, "565"}, {PcFormat::Argb4444, "4444"},
    {PcFormat::Rgb555, "555"}, {PcFormat::Lum8, "LUM8"},     {PcFormat::Pal8, "PAL8"},  {PcFormat::Pal4, "PAL4"},
};

bool IsDxt(PcFormat f) { return f == PcFormat::Dxt1 || f == PcFormat::Dxt3 || f == PcFormat::Dxt5; }

}  // namespace

// Every raster format, as each platform's writers store it, decodes to the
// image its definition gives; the list line names the platform and format.
TEST(PcTexture, EveryFormatOnBothPlatformsDecodesToItsDefinedColours) {
  // The seed grows with each case, so every platform and format gets different bytes.
  uint32_t seed = 1;
  for (const TexturePlatform platform : kBothPlatforms) {
    for (const FormatCase& c : kFormats) {
      const StoredPcTexture t = RandomTexture(platform, c.format, seed++);
      const Decoded d = DecodeFirst(BuildPcDictionary({t}));
      const std::string label = std::string(ShortPlatformName(platform)) + " " + c.name;
      ASSERT_EQ(d.listing.entries.size(), 1u) << label;
      // The label, such as "D3D9 DXT1", must appear in the list line.
      EXPECT_EQ(d.listing.entries[0].listLine, "1. tex  |  5 x 3 (" + label + ")");
      EXPECT_EQ(d.texture.platform, platform);
      EXPECT_TRUE(d.texture.DirectColour());
      EXPECT_FALSE(d.texture.ConsoleAlpha());
      EXPECT_EQ(d.offsets.format, c.name);
      ASSERT_EQ(d.texture.colours.size(), 15u) << label;
      for (uint32_t i = 0; i < 15; ++i) {
        // DXT pixels are found by x and y (x = i % 5, y = i / 5) because they live in 4 x 4
        // blocks; the other formats are found by index.
        const Rgba expected = IsDxt(c.format)
                                  ? txdtest::ReferenceDxtPixel(c.format, t.levels[0].data(), 5, i % 5, i / 5)
                                  : txdtest::ReferencePlainPixel(c.format, t.levels[0], t.depth, t.palette, false, i);
        EXPECT_EQ(d.texture.colours[i], expected) << label << " pixel " << i;
      }
    }
  }
}

// Single pixels whose colours are known by hand, for the rules the random
// images above cannot show at a glance.
TEST(PcTexture, FormatRulesOnSinglePixels) {
  struct Case {
    const char* what;
    PcFormat format;
    std::vector<uint8_t> level;
    Rgba expected;
    uint8_t depth = 0;          // 0: the format's usual depth
    uint32_t rasterFormat = 0;  // 0: the format's usual bits
    std::vector<uint8_t> palette = {};
  };
  std::vector<uint8_t> pal4(32 * 4, 0);
  // 32 colours of four bytes make 128 bytes; only colour 31 has nonzero bytes, red 9 and alpha 99.
  pal4[31 * 4] = 9, pal4[31 * 4 + 3] = 99;  // colour 31 of a 32-colour PAL4 palette
  // Worked examples: 1555 bytes 1F FC make the word 0xFC1F, whose top bit gives alpha 255, with
  // red 31 and blue 31 widened to 255 and green 0. The 555 word 0x0400 has red 1, widened to 8 by
  // repeating its bits. The 4444 word 0x4321 gives A 4, R 3, G 2, B 1, each nibble repeated to
  // 0x44, 0x33, 0x22 and 0x11.
  const Case cases[] = {
      {.what = "8888 is stored B, G, R, A",
       .format = PcFormat::Argb8888,
       .level = {1, 2, 3, 4},
       .expected = {3, 2, 1, 4}},
      {.what = "888 ignores its fourth byte",
       .format = PcFormat::Rgb888,
       .level = {1, 2, 3, 4},
       .expected = {3, 2, 1, 255}},
      {.what = "888 at depth 24 has three bytes",
       .format = PcFormat::Rgb888,
       .level = {1, 2, 3},
       .expected = {3, 2, 1, 255},
       .depth = 24},
      {.what = "1555 with the alpha bit",
       .format = PcFormat::Argb1555,
       .level = {0x1F, 0xFC},
       .expected = {255, 0, 255, 255}},
      {.what = "1555 without it", .format = PcFormat::Argb1555, .level = {0xE0, 0x03}, .expected = {0, 255, 0, 0}},
      {.what = "555 ignores the top bit",
       .format = PcFormat::Rgb555,
       .level = {0x00, 0x04},
       .expected = {8, 0, 0, 255}},
      {.what = "565", .format = PcFormat::Rgb565, .level = {0x20, 0x00}, .expected = {0, 4, 0, 255}},
      {.what = "4444 has alpha on top",
       .format = PcFormat::Argb4444,
       .level = {0x21, 0x43},
       .expected = {51, 34, 17, 68}},
      {.what = "LUM8 is grey", .format = PcFormat::Lum8, .level = {77}, .expected = {77, 77, 77, 255}},
      {.what = "PAL8 with 8888 colours keeps their alpha",
       .format = PcFormat::Pal8,
       .level = {1},
       .expected = {5, 6, 7, 8},
       .palette = {0, 0, 0, 0, 5, 6, 7, 8}},
      {.what = "PAL8 with 888 colours is opaque",
       .format = PcFormat::Pal8,
       .level = {1},
       .expected = {5, 6, 7, 255},
       .rasterFormat = 0x2600,
       .palette = {0, 0, 0, 0, 5, 6, 7, 8}},
      {.what = "PAL4 with 32 colours stored",
       .format = PcFormat::Pal4,
       .level = {31},
       .expected = {9, 0, 0, 99},
       .palette = pal4},
  };
  for (const TexturePlatform platform : kBothPlatforms) {
    for (const Case& c : cases) {
      // Each case becomes a 1 x 1 texture on both platforms; an unset depth or raster format keeps
      // the builder's default.
      StoredPcTexture t = PcTexture(platform, "one", c.format, 1, 1);
      if (c.depth) t.depth = c.depth;
      if (c.rasterFormat) t.rasterFormat = c.rasterFormat;
      t.palette = c.palette;
      // PAL8 palettes are padded to 1024 bytes, 256 colours, and the colours not given are zero.
      if (c.format == PcFormat::Pal8) t.palette.resize(1024, 0);
      t.levels = {c.level};
      const Decoded d = DecodeFirst(BuildPcDictionary({t}));
      ASSERT_EQ(d.texture.colours.size(), 1u) << c.what;
      EXPECT_EQ(d.texture.colours[0], c.expected) << c.what << " on " << ShortPlatformName(platform);
    }
  }
}

TEST(PcTexture, ListsNamesMasksAndWhereTheRasterLies) {
  StoredPcTexture a = RandomTexture(TexturePlatform::Direct3D9, PcFormat::Dxt1, 3);
  // The leading space and the control byte must not appear in the list line below.
  a.name = " wheel\x07";
  a.mask = "wheelm";
  StoredPcTexture b = RandomTexture(TexturePlatform::Direct3D9, PcFormat::Pal8, 4);
  b.name = std::string(32, 'n');  // fills its field: no NUL
  const auto bytes = BuildPcDictionary({a, b});
  MemorySource source(bytes);
  const auto listing = LoadDictionary(source);
  EXPECT_EQ(listing.error, "");
  EXPECT_EQ(listing.platform, TexturePlatform::Direct3D9);
  ASSERT_EQ(listing.entries.size(), 2u);
  EXPECT_EQ(listing.entries[0].listLine, "1. wheel / wheelm  |  5 x 3 (D3D9 DXT1)");
  EXPECT_EQ(listing.entries[0].alphaName, "wheelm");
  EXPECT_EQ(listing.entries[0].rasterOffset, 28 + 24);  // the structure body of the first record
  EXPECT_EQ(listing.entries[1].name, std::string(32, 'n'));
  // With no mask, the alpha name is the name plus "_alpha".
  EXPECT_EQ(listing.entries[1].alphaName, std::string(32, 'n') + "_alpha");
  EXPECT_EQ(WindowCaption("x.txd", listing), "Texpeek 1.2 - x.txd - 2 texture(s)");

  CurrentTexture texture;
  const auto offsets = DecodeTexture(source, listing.entries[1], false, texture);
  const uint64_t body = static_cast<uint64_t>(listing.entries[1].rasterOffset);
  // The palette lies 88 bytes past the structure body, and level 0 lies 1024 palette bytes and 4
  // more bytes after that.
  EXPECT_EQ(offsets.paletteOffset, body + 88);
  EXPECT_EQ(offsets.imageOffset, body + 88 + 1024 + 4);
  EXPECT_EQ(TextureLoadedStatus(1, "0.01", offsets),
            "Texture 2 loaded within 0.01 seconds. Format PAL8; Palette offset: " + std::to_string(body + 88) +
                "; Image offset: " + std::to_string(body + 88 + 1024 + 4));
  // The first call decodes the DXT1 entry; the second, inside the check, decodes it again for its
  // offsets. A DXT1 status line names no palette offset.
  DecodeTexture(source, listing.entries[0], false, texture);
  EXPECT_EQ(TextureLoadedStatus(0, "0.01", DecodeTexture(source, listing.entries[0], false, texture)),
            "Texture 1 loaded within 0.01 seconds. Format DXT1; Image offset: " + std::to_string(28 + 24 + 88 + 4));
}

// Every size is checked against the structure chunk and the file before
// anything is read; formats that are not decoded are named.
TEST(PcTexture, SizesThatDisagreeAndUnknownFormatsAreRefusedByName) {
  // Each call gives a fresh copy, so one case's overrides never carry into the next.
  const auto dxt1 = [] { return RandomTexture(TexturePlatform::Direct3D9, PcFormat::Dxt1, 5); };
  struct Case {
    const char* what;
    StoredPcTexture texture;
    std::string message;
    size_t cut = 0;  // bytes taken off the end of the file
    bool onDecodeOnly = false;
  };
  std::vector<Case> cases;
  {
    auto t = dxt1();
    t.levelSizeOverride = 8;
    // DXT1 at 5 x 3 needs 2 x 1 blocks of 8 bytes, 16 in all.
    cases.push_back({"level size other than the format needs", t, "level 0 holds 8 bytes, DXT1 5 x 3 needs 16"});
  }
  {
    auto t = dxt1();
    // 102 is 88 + 4 + 10 bytes, so a 16-byte level cannot fit.
    t.structSizeOverride = 88 + 4 + 10;
    cases.push_back({"level past its structure", t, "level 0 of 16 bytes runs past the structure chunk of 102 bytes"});
  }
  {
    auto t = RandomTexture(TexturePlatform::Direct3D8, PcFormat::Pal8, 6);
    // 688 bytes cannot hold the 1024-byte PAL8 palette.
    t.structSizeOverride = 88 + 600;
    cases.push_back(
        {"palette past its structure", t, "the palette and level size run past the structure chunk of 688 bytes"});
  }
  {
    auto t = dxt1();
    t.levelCountOverride = 0;
    cases.push_back({"no mip level", t, "the header names no mip level"});
  }
  {
    auto t = RandomTexture(TexturePlatform::Direct3D9, PcFormat::Pal4, 7);
    // Byte 14 is pixel x 4, y 2 of the 5-wide image; 16 is one past the 16 colours of a 64-byte
    // palette.
    t.levels[0][14] = 16;
    cases.push_back(
        {"PAL4 index past its colours", t, "palette index 16 at 4, 2 is past the 16 colours stored", 0, true});
  }
  cases.push_back({"file cut inside level 0", dxt1(), "Texture data runs past the end of the file",
                   4 + 8 + 12 + 12 + 8});  // mip level, both extension chunks, half of level 0
  {
    auto t = dxt1();
    t.platform = TexturePlatform::Direct3D8;
    // Compression 2 on Direct3D 8 must be named DXT2 in the message.
    t.compression = 2;
    cases.push_back({"DXT2", t, "Texture format DXT2 is not supported (PC Direct3D 8)", 0, true});
  }
  {
    auto t = dxt1();
    t.formatWord = 0x32495441;  // "ATI2"
    cases.push_back({"other FOURCC", t, "Texture format ATI2 is not supported (PC Direct3D 9)", 0, true});
  }
  {
    auto t = RandomTexture(TexturePlatform::Direct3D9, PcFormat::Rgb565, 8);
    t.rasterFormat = 0x700;
    cases.push_back(
        {"other raster format", t, "Texture format raster format 0x0700 is not supported (PC Direct3D 9)", 0, true});
  }
  {
    auto t = RandomTexture(TexturePlatform::Direct3D8, PcFormat::Pal8, 9);
    t.rasterFormat = 0x2200;
    cases.push_back({"palette of 565 colours", t,
                     "Texture format PAL8 with raster format 0x0200 colours is not supported (PC Direct3D 8)", 0,
                     true});
  }
  for (const Case& c : cases) {
    auto bytes = BuildPcDictionary({c.texture});
    // Takes c.cut bytes off the end of the file; 0 leaves it whole.
    bytes.resize(bytes.size() - c.cut);
    EXPECT_EQ(ProblemOfFirst(bytes, c.onDecodeOnly), c.message) << c.what;
  }
}

TEST(PcTexture, RecordsThatCannotBeWalkedEndTheListing) {
  // Every record is LUM8 at 5 x 3, so record sizes are fixed and the offset worked out below
  // holds.
  const auto tex = [](const char* name, TexturePlatform p = TexturePlatform::Direct3D9) {
    auto t = RandomTexture(p, PcFormat::Lum8, 10);
    t.name = name;
    return t;
  };
  const auto list = [](const std::vector<uint8_t>& bytes) {
    MemorySource source(bytes);
    return LoadDictionary(source);
  };
  // a record of the other PC platform inside the dictionary
  auto mixed = list(BuildPcDictionary({tex("a"), tex("b", TexturePlatform::Direct3D8)}));
  // The listing stops at the first record it cannot walk, keeping the entries before it and naming
  // that record in errorLine.
  EXPECT_EQ(mixed.entries.size(), 1u);
  EXPECT_EQ(mixed.errorLine, "texture 2 of 2: The texture is made for PC Direct3D 8, the dictionary for PC Direct3D 9");
  // a structure too short for the raster header
  auto shortStruct = tex("b");
  // 40 bytes is too few for the PC raster header the listing must read.
  shortStruct.structSizeOverride = 40;
  const auto cut = list(BuildPcDictionary({tex("a"), shortStruct}));
  EXPECT_EQ(cut.entries.size(), 1u);
  EXPECT_NE(cut.errorLine.find("holds no PC raster header (structure chunk of type 0x1, 40 bytes"), std::string::npos)
      << cut.errorLine;
  // more textures counted than stored
  const auto counted = list(BuildPcDictionary({tex("a")}, 2));
  EXPECT_EQ(counted.entries.size(), 1u);
  EXPECT_NE(counted.errorLine.find("runs into the end of the file"), std::string::npos) << counted.errorLine;
  // a chunk that is no texture where a record should start
  auto foreign = BuildPcDictionary({tex("a"), tex("b")});
  // The sum includes the first record's 15-byte level and its 2-byte mip level; the assertion
  // checks the sum before the byte is changed.
  const size_t second = 28 + 12 + 12 + 88 + 4 + 15 + 4 + 2 + 12;
  ASSERT_EQ(foreign[second], 0x15);
  foreign[second] = 0x14;
  const auto notTexture = list(foreign);
  EXPECT_EQ(notTexture.entries.size(), 1u);
  EXPECT_EQ(notTexture.errorLine,
            "texture 2 of 2: Chunk type 0x14 at position " + std::to_string(second) + " is not a texture");
  // the last record may stop inside its extension chunk, not inside its raster
  const auto whole = BuildPcDictionary({tex("a"), tex("b")});
  // Dropping 24 bytes must list both textures without an error; dropping 25 must still list both
  // but set the error.
  for (const size_t drop : {12u + 12u, 12u + 13u}) {
    const auto listing = list(std::vector<uint8_t>(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(drop)));
    EXPECT_EQ(listing.entries.size(), 2u);
    EXPECT_EQ(listing.error.empty(), drop == 24) << drop << ": " << listing.error;
  }
}

// PC alphas already use the full range: brightening, on by default in the
// viewer and the exports, leaves them alone in every format.
TEST(PcTexture, ExportsWriteTheDecodedColoursAndAlphasUnbrightened) {
  testutil::TempDir temp;
  StoredPcTexture t = PcTexture(TexturePlatform::Direct3D9, "fence", PcFormat::Argb8888, 2, 1);
  t.mask = "fencem";
  t.levels = {{10, 20, 30, 128, 40, 50, 60, 255}};  // B, G, R, A: half and fully opaque
  StoredPcTexture odd = RandomTexture(TexturePlatform::Direct3D9, PcFormat::Dxt1, 1);
  odd.name = "odd";
  odd.formatWord = 0x32545844;  // "DXT2"
  const auto bytes = BuildPcDictionary({t, odd});
  MemorySource source(bytes);
  const auto listing = LoadDictionary(source);
  ExportSettings settings;
  settings.exportDir = temp.path().string() + "/";
  CurrentTexture texture;
  for (const ExportFormat format : {ExportFormat::Bmp, ExportFormat::Tga, ExportFormat::Png}) {
    settings.format = format;
    // Each pass writes the first texture and skips the DXT2 one with its reason.
    const auto result = ExportTextures(source, listing.entries, {1, 1}, settings, nullptr, texture);
    EXPECT_EQ(result.exported, 1u);
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(SkippedLine(result.skipped[0]),
              "texture 2 \"odd\" skipped: Texture format DXT2 is not supported (PC Direct3D 9)");
  }
  const auto tga = testutil::ReadFile(temp.path() / "fence.tga");
  // 18 header bytes plus two pixels of four bytes.
  ASSERT_EQ(tga.size(), 18u + 8u);
  EXPECT_EQ(std::vector<uint8_t>(tga.begin() + 18, tga.end()), t.levels[0]);  // Targa is B, G, R, A as well
  // the alpha bitmap: a grey ramp indexed by the alpha of each pixel
  const auto alphaBmp = testutil::ReadFile(temp.path() / "fencem.bmp");
  ASSERT_GE(alphaBmp.size(), 2u);
  // Bytes 10 and 11 of the bitmap, low byte first, give the start of the pixel rows. The two
  // stored indices must equal the alphas 128 and 255.
  const size_t pixels = alphaBmp[10] | (alphaBmp[11] << 8);
  EXPECT_EQ(alphaBmp[pixels], 128);
  EXPECT_EQ(alphaBmp[pixels + 1], 255);
  EXPECT_TRUE(std::filesystem::exists(temp.path() / "fence.png"));
}
