/*
 * Checks that a picture put on a QMimeData turns into the same Bitmap block however the image
 * buffer was filled before its pixels were set. This is tried for monochrome, indexed and RGB
 * formats.
 */
#include "engine/widget/ClipboardMime.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMimeData>
#include <cstring>

#include "tests/common/QtTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A picture whose buffer held garbage before its pixels were set, as a
// loader leaves it.
QImage WithGarbage(QImage::Format format, uint8_t garbage) {
  QImage image(3, 2, format);
  // QImage rows are padded to 32-bit boundaries, and setPixel leaves the padding alone. With a
  // width of 3, most of each row keeps the garbage, and the block must not carry it over.
  std::memset(image.bits(), garbage, static_cast<size_t>(image.sizeInBytes()));
  if (format == QImage::Format_Mono || format == QImage::Format_Indexed8) {
    image.setColorCount(2);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(255, 255, 255));
  }
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Images of depth 8 or less take colour-table indexes 0 and 1, while the others take black
      // and white directly, giving the same checkerboard either way.
      if (image.depth() <= 8) {
        image.setPixel(x, y, (x + y) % 2);
      } else {
        image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
      }
    }
  }
  return image;
}

Bytes BitmapOf(const QImage& image) {
  QMimeData mime;
  mime.setImageData(image);
  return engine::clipmime::BlockOf(mime, engine::ClipFormat::Bitmap);
}

TEST(ClipboardMime, APastedPictureBecomesTheSameBitmapEveryTime) {
  testutil::EnsureApplication();
  for (const QImage::Format format : {QImage::Format_Mono, QImage::Format_MonoLSB, QImage::Format_Indexed8,
                                      QImage::Format_RGB888, QImage::Format_RGB32}) {
    const Bytes first = BitmapOf(WithGarbage(format, 0x00));
    ASSERT_GT(first.size(), 54u);
    // Two other garbage values must give exactly the bytes made from the zeroed buffer.
    EXPECT_EQ(BitmapOf(WithGarbage(format, 0xA5)), first) << "format " << format;
    EXPECT_EQ(BitmapOf(WithGarbage(format, 0xFF)), first) << "format " << format;
  }
}

}  // namespace
