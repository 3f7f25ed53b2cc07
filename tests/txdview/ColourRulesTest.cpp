/*
 * Checks the colour rules behind the texture view: alpha brightening, how a palette entry is shown
 * as colour or as grey alpha, TGA pixel bytes, and the palette strip image for 4-bit, 8-bit and
 * 32-bit textures.
 */
#include <gtest/gtest.h>

#include "tests/txdview/TxdFixtures.h"
#include "txdview/core/ColourRules.h"
#include "txdview/core/PaletteStrip.h"

using namespace txdview;

TEST(ColourRules, BrightenAlphaDoublesTheConsoleRangeAndSaturates) {
  // The expected values follow 2 × in − 1 from 1 to 128, with 0 kept at 0, so 64 gives 127 and 128
  // gives 255.
  const std::pair<int, int> cases[] = {{0, 0},
                                       {1, 1},
                                       {2, 3},
                                       {64, 127},
                                       {127, 253},
                                       {128, 255},
                                       // above the console's opaque 128: saturate, never wrap to transparent
                                       {129, 255},
                                       {200, 255},
                                       {255, 255}};
  for (const auto& [in, out] : cases) EXPECT_EQ(BrightenAlpha(static_cast<uint8_t>(in)), out) << in;
}

TEST(ColourRules, PaletteColorShowsColourOrGreyAlpha) {
  const PaletteEntry opaque{10, 20, 30, 128};
  const PaletteEntry clear{10, 20, 30, 0};
  // With the first flag set the result is grey from alpha: alpha 128 becomes 255 with the second
  // flag and stays 128 without it. With the first flag clear the entry's own colour is shown.
  EXPECT_EQ(PaletteColor(opaque, true, true), (Rgb{255, 255, 255}));
  EXPECT_EQ(PaletteColor(opaque, true, false), (Rgb{128, 128, 128}));
  EXPECT_EQ(PaletteColor(clear, true, true), (Rgb{0, 0, 0}));
  EXPECT_EQ(PaletteColor(clear, false, true), (Rgb{10, 20, 30}));

  CurrentTexture t;
  t.palette[7] = opaque;
  const auto grey = BuildIndexPalette(t, true, true);
  EXPECT_EQ(grey[7], (Rgb{255, 255, 255}));
  EXPECT_EQ(BuildIndexPalette(t, false, true)[7], (Rgb{10, 20, 30}));
}

TEST(ColourRules, TgaPixelIsBlueGreenRedAlphaAndKeepsTheColour) {
  const PaletteEntry e{10, 20, 30, 64};
  // Channels go out blue, green, red, alpha, and the flag changes only alpha, from 64 to 127.
  EXPECT_EQ(TgaPixel(e, true), (std::array<uint8_t, 4>{30, 20, 10, 127}));
  EXPECT_EQ(TgaPixel(e, false), (std::array<uint8_t, 4>{30, 20, 10, 64}));
}

TEST(PaletteStripTest, FourBitGets16BandsEightBitGets256LinesRow9StaysEmpty) {
  CurrentTexture t;
  for (int i = 0; i < 256; ++i) t.palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), 0, 0, 128};
  // Reads the RGBA bytes at (x, y) from a row-major strip kPaletteStripWidth pixels wide.
  const auto pixel = [](const std::vector<uint8_t>& strip, int x, int y) {
    const size_t at = static_cast<size_t>((y * kPaletteStripWidth + x) * 4);
    return std::array<uint8_t, 4>{strip[at], strip[at + 1], strip[at + 2], strip[at + 3]};
  };
  t.depth = 4;
  // Each entry's red equals its index, so red names the entry drawn. At depth 4, columns 0 to 15
  // show entry 0, 16 starts entry 1 and 255 ends entry 15.
  const auto bands = MakePaletteStrip(t, false, true);
  EXPECT_EQ(pixel(bands, 0, 0)[0], 0);
  EXPECT_EQ(pixel(bands, 15, 8)[0], 0);
  EXPECT_EQ(pixel(bands, 16, 0)[0], 1);
  EXPECT_EQ(pixel(bands, 255, 8)[0], 15);
  EXPECT_EQ(pixel(bands, 100, 9)[3], 0);

  t.depth = 8;
  const auto lines = MakePaletteStrip(t, false, true);
  for (int x = 0; x < 256; ++x) ASSERT_EQ(pixel(lines, x, 4)[0], x);
  const auto alpha = MakePaletteStrip(t, true, true);
  // Alpha 128 shown as grey and brightened gives white, and the strip's own alpha is 255.
  EXPECT_EQ(pixel(alpha, 5, 0), (std::array<uint8_t, 4>{255, 255, 255, 255}));

  t.depth = 32;  // no palette to show, whatever the palette area holds
  const auto none = MakePaletteStrip(t, false, true);
  EXPECT_EQ(none, std::vector<uint8_t>(none.size(), 0));
}
