#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include "tests/txdview/TxdFixtures.h"
#include "txdview/core/BmpWriter.h"
#include "txdview/core/JpegWriter.h"
#include "txdview/core/PngWriter.h"
#include "txdview/core/TgaWriter.h"
#include "txdview/core/TxdErrors.h"

using namespace txdview;

namespace {

QImage Load(const std::vector<uint8_t>& bytes, const char* format) {
  return QImage::fromData(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
                          format);
}

CurrentTexture Gradient(uint32_t w, uint32_t h) {
  return txdtest::Picture(w, h, 8, [](uint32_t x, uint32_t y) { return (x * 3 + y * 7) % 256; });
}

}  // namespace

TEST(TgaWriter, WritesTheHeaderAndTopDownBgraPixels) {
  const auto t = Gradient(300, 20);
  const auto tga = EncodeTga(t, true);
  ASSERT_EQ(tga.size(), 18u + 24000u);
  const std::vector<uint8_t> header(tga.begin(), tga.begin() + 18);
  EXPECT_EQ(header, (std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2C, 0x01, 0x14, 0x00, 32, 0x28}));
  // pixel (5, 1): index 22, palette (22, 233, 11, 22) -> B G R and alpha 2*22-1
  const size_t at = 18 + (1 * 300 + 5) * 4;
  EXPECT_EQ(std::vector<uint8_t>(tga.begin() + static_cast<std::ptrdiff_t>(at), tga.begin() + static_cast<std::ptrdiff_t>(at) + 4),
            (std::vector<uint8_t>{11, 233, 22, 43}));
  EXPECT_EQ(EncodeTga(t, false)[at + 3], 22);
}

TEST(BmpWriter, ReadsBackAsAn8BitPalettedBitmap) {
  const auto t = Gradient(3, 5);  // width 3: rows padded to 4 bytes
  const IndexedImage image = MakeIndexedImage(t, false, true);
  const auto bmp = EncodeBmp(image);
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
      const Rgb c = image.Palette[t.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y))];
      EXPECT_EQ(read.pixel(x, y), qRgb(c.R, c.G, c.B));
    }
  }
}

TEST(JpegWriter, WritesADecodableJfifOfTheShownColours) {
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
  EXPECT_EQ(EncodeTga(empty, true).size(), 18u);
}

TEST(ImageEncoders, ZeroWidthWithAHugeHeightCostsNothing) {
  CurrentTexture tall;
  tall.Width = 0;
  tall.Height = 4000000000u;  // nothing to draw, however many rows the header claims
  EXPECT_EQ(EncodeTga(tall, true).size(), 18u);
  EXPECT_EQ(EncodeBmp(MakeIndexedImage(tall, false, true)).size(), 14u + 40u + 1024u);
  EXPECT_THROW(EncodePng(tall, true), EImageWrite);
  EXPECT_THROW(EncodeJpeg(MakeIndexedImage(tall, true, true)), EImageWrite);
}
