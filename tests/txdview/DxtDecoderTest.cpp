#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "tests/common/TempDir.h"
#include "tests/txdview/PcReference.h"
#include "txdview/core/DxtDecoder.h"

using namespace txdview;
using txdtest::Le16;
using txdtest::Rgba;

namespace {

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

PcFormat FormatOf(DxtKind kind) {
  return kind == DxtKind::Dxt1 ? PcFormat::Dxt1 : kind == DxtKind::Dxt3 ? PcFormat::Dxt3 : PcFormat::Dxt5;
}

// A colour block: two 565 colours and the 2-bit code of every pixel.
std::vector<uint8_t> ColourBlock(uint16_t c0, uint16_t c1, const std::array<int, 16>& codes) {
  uint32_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= static_cast<uint32_t>(codes[static_cast<size_t>(i)]) << (2 * i);
  return {static_cast<uint8_t>(c0),         static_cast<uint8_t>(c0 >> 8),   static_cast<uint8_t>(c1),
          static_cast<uint8_t>(c1 >> 8),    static_cast<uint8_t>(bits),      static_cast<uint8_t>(bits >> 8),
          static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
}

constexpr std::array<int, 16> kCodes0123 = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};

}  // namespace

// The two modes of a DXT1 block and the four-colour rule of DXT3 and DXT5,
// on colours whose mixtures are known by hand.
TEST(DxtDecoder, ColourBlocksFollowTheirModes) {
  struct Case {
    const char* what;
    DxtKind kind;
    uint16_t c0, c1;
    std::array<Rgba, 4> colours;  // codes 0 to 3
  };
  const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  const Case cases[] = {
      {.what = "DXT1, colour 0 above colour 1: four colours",
       .kind = DxtKind::Dxt1,
       .c0 = 0xF800,
       .c1 = 0x001F,
       .colours = {red, blue, Rgba{170, 0, 85, 255}, Rgba{85, 0, 170, 255}}},
      {.what = "DXT1, colour 0 below: half way and transparent black",
       .kind = DxtKind::Dxt1,
       .c0 = 0x001F,
       .c1 = 0xF800,
       .colours = {blue, red, Rgba{128, 0, 128, 255}, Rgba{0, 0, 0, 0}}},
      {.what = "DXT1, equal colours are the 1-bit alpha mode too",
       .kind = DxtKind::Dxt1,
       .c0 = 0x07E0,
       .c1 = 0x07E0,
       .colours = {Rgba{0, 255, 0, 255}, Rgba{0, 255, 0, 255}, Rgba{0, 255, 0, 255}, Rgba{0, 0, 0, 0}}},
      {.what = "DXT3 always has four colours",
       .kind = DxtKind::Dxt3,
       .c0 = 0x001F,
       .c1 = 0xF800,
       .colours = {blue, red, Rgba{85, 0, 170, 255}, Rgba{170, 0, 85, 255}}},
      {.what = "DXT5 always has four colours",
       .kind = DxtKind::Dxt5,
       .c0 = 0x001F,
       .c1 = 0xF800,
       .colours = {blue, red, Rgba{85, 0, 170, 255}, Rgba{170, 0, 85, 255}}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> block = ColourBlock(c.c0, c.c1, kCodes0123);
    if (c.kind != DxtKind::Dxt1) {
      // opaque alpha in front: all nibbles 15, or DXT5 alpha 255 with code 0 everywhere
      const std::vector<uint8_t> alpha =
          c.kind == DxtKind::Dxt3 ? std::vector<uint8_t>(8, 0xFF) : std::vector<uint8_t>{255, 0, 0, 0, 0, 0, 0, 0};
      block.insert(block.begin(), alpha.begin(), alpha.end());
    }
    const auto pixels = DecodeDxtBlock(c.kind, block.data());
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(pixels[i], c.colours[i % 4]) << c.what << ", pixel " << i;
  }
}

TEST(DxtDecoder, AlphaBlocksGiveTheirDefinedValues) {
  struct Case {
    const char* what;
    DxtKind kind;
    std::vector<uint8_t> alphaBlock;
    std::array<uint8_t, 16> alphas;
  };
  const Case cases[] = {
      {.what = "DXT3: 4-bit alphas, low nibble first",
       .kind = DxtKind::Dxt3,
       .alphaBlock = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE},
       .alphas = {0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255}},
      // codes 0..7 in pixel order: 3 bits each, packed from the low end
      {.what = "DXT5, alpha 0 above alpha 1: six between",
       .kind = DxtKind::Dxt5,
       .alphaBlock = {255, 0, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA},
       .alphas = {255, 0, 219, 182, 146, 109, 73, 36, 255, 0, 219, 182, 146, 109, 73, 36}},
      {.what = "DXT5, alpha 0 not above: four between, then 0 and 255",
       .kind = DxtKind::Dxt5,
       .alphaBlock = {10, 200, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA},
       .alphas = {10, 200, 48, 86, 124, 162, 0, 255, 10, 200, 48, 86, 124, 162, 0, 255}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> block = c.alphaBlock;
    const auto colour = ColourBlock(0xFFFF, 0, {});
    block.insert(block.end(), colour.begin(), colour.end());
    const auto pixels = DecodeDxtBlock(c.kind, block.data());
    for (size_t i = 0; i < 16; ++i) {
      EXPECT_EQ(pixels[i][3], c.alphas[i]) << c.what << ", pixel " << i;
      EXPECT_EQ(pixels[i][0], 255) << c.what << ": the colour half is read after the alpha half";
    }
  }
}

// Random blocks of every kind against the reference written from the
// definition; the picture is not a multiple of 4, so the edge blocks are cut.
TEST(DxtDecoder, LevelsMatchTheReferenceAndDropPixelsPastTheEdges) {
  for (const DxtKind kind : {DxtKind::Dxt1, DxtKind::Dxt3, DxtKind::Dxt5}) {
    for (const auto [w, h] : {std::pair{13u, 6u}, std::pair{1u, 1u}, std::pair{8u, 8u}}) {
      EXPECT_EQ(DxtLevelBytes(kind, w, h), ((w + 3) / 4) * ((h + 3) / 4) * DxtBlockBytes(kind));
      const auto level = RandomBytes(DxtLevelBytes(kind, w, h), w * 100 + h);
      const auto pixels = DecodeDxt(kind, level.data(), w, h);
      ASSERT_EQ(pixels.size(), size_t{w} * h);
      for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
          ASSERT_EQ(pixels[y * w + x], txdtest::ReferenceDxtPixel(FormatOf(kind), level.data(), w, x, y))
              << static_cast<int>(kind) << " " << w << "x" << h << " at " << x << "," << y;
        }
      }
    }
  }
  EXPECT_EQ(DxtLevelBytes(DxtKind::Dxt1, 64, 64), 2048u);
  EXPECT_EQ(DxtLevelBytes(DxtKind::Dxt5, 64, 64), 4096u);
}

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A DDS file of one level: the header any reader of the format expects.
std::vector<uint8_t> DdsFile(const char* fourCc, uint32_t width, uint32_t height, const std::vector<uint8_t>& level) {
  std::vector<uint8_t> out{'D', 'D', 'S', ' '};
  Put32(out, 124);
  Put32(out, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000);  // caps, height, width, pixel format, linear size
  Put32(out, height);
  Put32(out, width);
  Put32(out, static_cast<uint32_t>(level.size()));
  Put32(out, 0);  // depth
  Put32(out, 0);  // mip levels
  for (int i = 0; i < 11; ++i) Put32(out, 0);
  Put32(out, 32);
  Put32(out, 0x4 | 0x1);  // FOURCC, with alpha
  out.insert(out.end(), fourCc, fourCc + 4);
  for (int i = 0; i < 5; ++i) Put32(out, 0);
  Put32(out, 0x1000);  // texture
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  out.insert(out.end(), level.begin(), level.end());
  return out;
}

bool HaveImageMagickDds() { return std::system("convert -list format 2>/dev/null | grep -q '^ *DDS' ") == 0; }

}  // namespace

// ImageMagick's reader of DDS files decodes the same blocks. Pixels the
// formats define outright (the two stored colours, transparent black, the
// DXT3 alphas, DXT5's stored alphas and its fixed 0 and 255) must agree
// exactly; mixed colours and alphas may differ by 1, as readers round them
// differently (ours rounds to the nearest, halves up).
TEST(DxtDecoder, AgreesWithImageMagicksDdsReader) {
  if (!HaveImageMagickDds()) GTEST_SKIP() << "ImageMagick with DDS support is not installed";
  testutil::TempDir temp;
  constexpr uint32_t kWidth = 32, kHeight = 16;
  for (const auto& [kind, fourCc] :
       {std::pair{DxtKind::Dxt1, "DXT1"}, std::pair{DxtKind::Dxt3, "DXT3"}, std::pair{DxtKind::Dxt5, "DXT5"}}) {
    auto level = RandomBytes(DxtLevelBytes(kind, kWidth, kHeight), 7 + static_cast<uint32_t>(kind));
    const size_t blockBytes = DxtBlockBytes(kind);
    for (size_t b = 0; b < level.size() / blockBytes; ++b) {
      // half the blocks in each colour mode and (DXT5) each alpha mode
      uint8_t* block = &level[b * blockBytes];
      uint8_t* colour = kind == DxtKind::Dxt1 ? block : block + 8;
      if ((Le16(colour) > Le16(colour + 2)) != (b % 2 == 0)) std::swap_ranges(colour, colour + 2, colour + 2);
      if (kind == DxtKind::Dxt5 && (block[0] > block[1]) != (b % 4 < 2)) std::swap(block[0], block[1]);
    }
    const auto dds = temp.path() / (std::string(fourCc) + ".dds");
    const auto raw = temp.path() / (std::string(fourCc) + ".rgba");
    testutil::WriteFile(dds, DdsFile(fourCc, kWidth, kHeight, level));
    const std::string command = "convert '" + dds.string() + "' -depth 8 'rgba:" + raw.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto theirs = testutil::ReadFile(raw);
    ASSERT_EQ(theirs.size(), size_t{kWidth} * kHeight * 4);

    const auto ours = DecodeDxt(kind, level.data(), kWidth, kHeight);
    for (uint32_t y = 0; y < kHeight; ++y) {
      for (uint32_t x = 0; x < kWidth; ++x) {
        const uint8_t* block = &level[((y / 4) * (kWidth / 4) + x / 4) * blockBytes];
        const uint8_t* colour = kind == DxtKind::Dxt1 ? block : block + 8;
        const uint32_t i = (y % 4) * 4 + x % 4;
        const uint32_t code = (colour[4 + i / 4] >> (2 * (i % 4))) & 3;
        const bool threeColours = kind == DxtKind::Dxt1 && Le16(colour) <= Le16(colour + 2);
        const bool colourExact = code < 2 || (threeColours && code == 3);
        bool alphaExact = kind != DxtKind::Dxt5;
        if (kind == DxtKind::Dxt5) {
          uint64_t bits = 0;
          for (int k = 5; k >= 0; --k) bits = (bits << 8) | block[2 + k];
          const uint32_t a = (bits >> (3 * i)) & 7;
          alphaExact = a < 2 || (block[0] <= block[1] && a >= 6);
        }
        const Rgba& mine = ours[y * kWidth + x];
        const uint8_t* other = &theirs[(y * kWidth + x) * 4];
        const bool transparent = mine[3] == 0 && kind == DxtKind::Dxt1;
        for (int ch = 0; ch < 4; ++ch) {
          // a reader may keep any colour under a fully transparent DXT1 pixel
          if (transparent && ch < 3) continue;
          const bool exact = ch < 3 ? colourExact : alphaExact;
          const int diff = std::abs(int{mine[static_cast<size_t>(ch)]} - int{other[ch]});
          EXPECT_LE(diff, exact ? 0 : 1) << fourCc << " at " << x << "," << y << " channel " << ch << " code " << code;
        }
      }
    }
  }
}
