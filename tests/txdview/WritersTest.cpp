/*
 * Checks the image encoders: Targa, BMP, JPEG and PNG output is decoded again, through Qt where Qt
 * can read it, and compared pixel by pixel with the texture and palette it came from. Paletted and
 * 32-bit direct-colour textures are both covered, as are the alpha brightening flag, empty or
 * zero-width pictures, and Targa's 16-bit size limit. Gradient and DirectTexture build small
 * textures whose expected pixel values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include "tests/common/ErrorText.h"
#include "tests/txdview/TxdFixtures.h"
#include "txdview/core/BmpWriter.h"
#include "txdview/core/JpegWriter.h"
#include "txdview/core/PngWriter.h"
#include "txdview/core/ShownImage.h"
#include "txdview/core/TgaWriter.h"
#include "txdview/core/TxdErrors.h"

using namespace txdview;

namespace {

// Decodes encoder output through Qt's readers; a null image means the bytes were not readable as
// the named format.
QImage Load(const std::vector<uint8_t>& bytes, const char* format) {
  return QImage::fromData(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
                          format);
}

CurrentTexture Gradient(uint32_t w, uint32_t h) {
  // Pixel (x, y) gets index (x * 3 + y * 7) % 256, so pixel (5, 1) is 15 + 7 = 22.
  return txdtest::Picture(w, h, 8, [](uint32_t x, uint32_t y) { return (x * 3 + y * 7) % 256; });
}

}  // namespace

TEST(TgaWriter, WritesTheHeaderAndTopDownBgraPixels) {
  const auto t = Gradient(300, 20);
  const auto tga = EncodeTga(t, true);
  // 300 x 20 pixels of 4 bytes each are 24000 bytes after the 18-byte header.
  ASSERT_EQ(tga.size(), 18u + 24000u);
  const std::vector<uint8_t> header(tga.begin(), tga.begin() + 18);
  // The sizes are little-endian 16-bit fields: 0x2C, 0x01 is 300 and 0x14, 0x00 is 20, followed by
  // a pixel depth of 32.
  EXPECT_EQ(header, (std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2C, 0x01, 0x14, 0x00, 32, 0x28}));
  // pixel (5, 1): index 22, palette (22, 233, 11, 22) -> B G R and alpha 2*22-1
  const size_t at = 18 + (1 * 300 + 5) * 4;
  EXPECT_EQ(std::vector<uint8_t>(tga.begin() + static_cast<std::ptrdiff_t>(at),
                                 tga.begin() + static_cast<std::ptrdiff_t>(at) + 4),
            (std::vector<uint8_t>{11, 233, 22, 43}));
  // With brightening off, the alpha is the stored 22 instead of 2 * 22 - 1 = 43.
  EXPECT_EQ(EncodeTga(t, false)[at + 3], 22);
}

TEST(BmpWriter, ReadsBackAsAn8BitPalettedBitmap) {
  const auto t = Gradient(3, 5);  // width 3: rows padded to 4 bytes
  const IndexedImage image = MakeIndexedImage(t, false, true);
  const auto bmp = EncodeBmp(image);
  // File header 14, info header 40, 256 palette entries of 4 bytes, then 5 rows of 3 bytes each
  // padded to 4.
  EXPECT_EQ(bmp.size(), 14u + 40u + 1024u + 4u * 5u);
  EXPECT_EQ(bmp[28], 8);     // bits per pixel
  EXPECT_EQ(bmp[10], 0x36);  // pixels at 1078 = 0x436
  EXPECT_EQ(bmp[11], 0x04);
  const QImage read = Load(bmp, "BMP");
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read.format(), QImage::Format_Indexed8);
  ASSERT_EQ(read.size(), QSize(3, 5));
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(read.pixelIndex(x, y), t.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
      const Rgb c = image.palette[t.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y))];
      EXPECT_EQ(read.pixel(x, y), qRgb(c.r, c.g, c.b));
    }
  }
}

TEST(JpegWriter, WritesADecodableJfifOfTheShownColours) {
  // Every pixel uses index 77, so the picture is flat and JPEG loss stays within a few units of
  // the palette colour.
  auto t = txdtest::Picture(40, 24, 8, [](uint32_t, uint32_t) { return 77; });
  const auto jpeg = EncodeJpeg(MakeIndexedImage(t, false, true));
  ASSERT_GT(jpeg.size(), 20u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  EXPECT_EQ(std::string(jpeg.begin() + 6, jpeg.begin() + 10), "JFIF");
  const QImage read = Load(jpeg, "JPG");
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read.size(), QSize(40, 24));
  const QRgb c = read.pixel(20, 12);  // flat (77, 178, 38), quality 100
  EXPECT_NEAR(qRed(c), 77, 3);
  EXPECT_NEAR(qGreen(c), 178, 3);
  EXPECT_NEAR(qBlue(c), 38, 3);
}

TEST(PngWriter, WritesRgbaWithTheTargaAlpha) {
  const auto t = Gradient(7, 3);
  const QImage read = Load(EncodePng(t, true), "PNG");
  ASSERT_FALSE(read.isNull());
  ASSERT_EQ(read.size(), QSize(7, 3));
  EXPECT_TRUE(read.hasAlphaChannel());
  const QColor c = read.pixelColor(5, 1);  // index 22
  EXPECT_EQ(c.red(), 22);
  EXPECT_EQ(c.green(), 233);
  EXPECT_EQ(c.blue(), 11);
  EXPECT_EQ(c.alpha(), 43);
}

TEST(ImageEncoders, RefuseEmptyImagesWithAClearError) {
  const CurrentTexture empty;
  EXPECT_THROW(EncodeJpeg(MakeIndexedImage(empty, false, true)), EImageWrite);
  EXPECT_THROW(EncodePng(empty, true), EImageWrite);
  // An empty texture still gives an 18-byte Targa header, whereas the JPEG and PNG encoders throw
  // instead.
  EXPECT_EQ(EncodeTga(empty, true).size(), 18u);
}

// Targa stores its sizes in 16 bits: a wider picture would be read back sheared.
TEST(ImageEncoders, TargaRefusesPicturesItsHeaderCannotHold) {
  CurrentTexture wide;
  wide.width = 65536;
  wide.height = 2;
  wide.depth = 8;
  wide.pixels.assign(size_t{65536} * 2, 1);
  // 65536 does not fit the 16-bit width field, while 65535 is the largest width written.
  EXPECT_EQ(testutil::ErrorOf<EImageWrite>([&] { EncodeTga(wide, true); }),
            "Targa error: 65536 x 2 is larger than the format's 65535 x 65535");
  wide.width = 65535;
  wide.pixels.resize(size_t{65535} * 2);
  EXPECT_EQ(EncodeTga(wide, true).size(), 18u + 65535u * 2 * 4);
}

TEST(ImageEncoders, ZeroWidthWithAHugeHeightCostsNothing) {
  CurrentTexture tall;
  tall.width = 0;
  tall.height = 4000000000u;  // nothing to draw, however many rows the header claims
  EXPECT_EQ(EncodeTga(tall, true).size(), 18u);
  // With width 0 no rows are written, so the size is only headers and palette, however large the
  // height.
  EXPECT_EQ(EncodeBmp(MakeIndexedImage(tall, false, true)).size(), 14u + 40u + 1024u);
  EXPECT_THROW(EncodePng(tall, true), EImageWrite);
  EXPECT_THROW(EncodeJpeg(MakeIndexedImage(tall, true, true)), EImageWrite);
}

// A 5 x 3 32-bit texture: colour (40x, 80y, 200 - x), alpha from a row of
// telling values.
namespace {

CurrentTexture DirectTexture() {
  CurrentTexture t;
  t.width = 5;
  t.height = 3;
  t.depth = 32;
  // The alphas are chosen so that brightening can be seen: 64 becomes 127, 128 becomes 255 and 200
  // is capped at 255, while 0 and 1 stay as they are.
  const uint8_t alphas[5] = {0, 1, 64, 128, 200};
  for (uint32_t y = 0; y < 3; ++y) {
    for (uint32_t x = 0; x < 5; ++x) {
      t.colours.push_back(
          {static_cast<uint8_t>(40 * x), static_cast<uint8_t>(80 * y), static_cast<uint8_t>(200 - x), alphas[x]});
    }
  }
  return t;
}

}  // namespace

TEST(DirectColourOutputs, TargaAndPngCarryTheTexelsWithTheShownAlpha) {
  const CurrentTexture t = DirectTexture();
  // These are the brightened forms of the alphas, in the same column order.
  const uint8_t brightened[5] = {0, 1, 127, 255, 255};
  const auto tga = EncodeTga(t, true);
  ASSERT_EQ(tga.size(), 18u + 5u * 3u * 4u);
  EXPECT_EQ(tga[12], 5);
  EXPECT_EQ(tga[14], 3);
  const QImage png = Load(EncodePng(t, true), "PNG");
  ASSERT_EQ(png.size(), QSize(5, 3));
  for (uint32_t y = 0; y < 3; ++y) {
    for (uint32_t x = 0; x < 5; ++x) {
      const size_t at = 18 + (y * 5 + x) * 4;
      ASSERT_EQ(std::vector<uint8_t>(tga.begin() + static_cast<std::ptrdiff_t>(at),
                                     tga.begin() + static_cast<std::ptrdiff_t>(at + 4)),
                (std::vector<uint8_t>{static_cast<uint8_t>(200 - x), static_cast<uint8_t>(80 * y),
                                      static_cast<uint8_t>(40 * x), brightened[x]}))
          << x << "," << y;
      const QColor c = png.pixelColor(static_cast<int>(x), static_cast<int>(y));
      ASSERT_EQ((std::array<int, 4>{c.red(), c.green(), c.blue(), c.alpha()}),
                (std::array<int, 4>{static_cast<int>(40 * x), static_cast<int>(80 * y), static_cast<int>(200 - x),
                                    brightened[x]}));
    }
  }
  // Pixel (2, 0) is at 18 + 2 * 4; its fourth byte is the alpha, 64 as stored.
  EXPECT_EQ(EncodeTga(t, false)[18 + 2 * 4 + 3], 64);  // without brightening the console value stays
}

TEST(DirectColourOutputs, BitmapsAreTrueColourAndTheAlphaViewIsGrey) {
  const CurrentTexture t = DirectTexture();
  const auto colour = EncodeBmp(MakeShownImage(t, false, true));
  // 32-bit textures become 24-bit bitmaps: 5 pixels of 3 bytes is 15 bytes per row, padded to 16.
  EXPECT_EQ(colour[28], 24);
  EXPECT_EQ(colour.size(), 54u + 16u * 3u);  // rows of 15 bytes padded to 16
  const QImage read = Load(colour, "BMP");
  ASSERT_EQ(read.size(), QSize(5, 3));
  // Pixel (3, 2) is (40 * 3, 80 * 2, 200 - 3) = (120, 160, 197).
  EXPECT_EQ(read.pixel(3, 2), qRgb(120, 160, 197));
  EXPECT_EQ(read.pixel(0, 0), qRgb(0, 0, 200));

  // In alpha view the bitmap is 8-bit grey; row 1 shows the brightened alphas, and without
  // brightening pixel (2, 0) keeps 64.
  const auto alpha = EncodeBmp(MakeShownImage(t, true, true));
  EXPECT_EQ(alpha[28], 8);
  const QImage grey = Load(alpha, "BMP");
  ASSERT_EQ(grey.size(), QSize(5, 3));
  const int expected[5] = {0, 1, 127, 255, 255};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(grey.pixel(x, 1), qRgb(expected[x], expected[x], expected[x])) << x;
  EXPECT_EQ(Load(EncodeBmp(MakeShownImage(t, true, false)), "BMP").pixel(2, 0), qRgb(64, 64, 64));
}

TEST(DirectColourOutputs, JpegMatchesThePalettedPathForTheSameColours) {
  // The same 15 colours through a palette: the encoder must see identical rows.
  const CurrentTexture direct = DirectTexture();
  // Index i maps to texel i in row order, so both images hold the same 15 colours in the same
  // places, and the two encoded files must be byte for byte equal.
  IndexedImage indexed;
  indexed.width = 5;
  indexed.height = 3;
  for (uint8_t i = 0; i < 15; ++i) {
    indexed.palette[i] = {direct.colours[i][0], direct.colours[i][1], direct.colours[i][2]};
    indexed.indices.push_back(i);
  }
  EXPECT_EQ(EncodeJpeg(MakeShownImage(direct, false, true)), EncodeJpeg(indexed));
}
