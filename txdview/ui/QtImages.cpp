/*
 * Copies core pictures into QImages row by row, builds the palette strip image, and converts paths
 * and texts between Qt strings and the core's byte strings.
 */
#include "txdview/ui/QtImages.h"

#include <QFile>

#include <cstring>

#include "txdview/core/PaletteStrip.h"

namespace txdview {

QImage ToQImage(const IndexedImage& image) {
  if (image.Empty()) return {};
  QImage out(static_cast<int>(image.width), static_cast<int>(image.height), QImage::Format_Indexed8);
  QList<QRgb> colours;
  colours.reserve(256);
  // qRgb makes every palette colour opaque; alpha is not carried into the colour table.
  for (const Rgb& c : image.palette) colours.append(qRgb(c.r, c.g, c.b));
  out.setColorTable(colours);
  for (uint32_t y = 0; y < image.height; ++y) {
    // Rows are copied one at a time because QImage pads each scan line to a multiple of 4 bytes,
    // so a width of 5 would misalign a single block copy.
    std::memcpy(out.scanLine(static_cast<int>(y)), image.indices.data() + static_cast<size_t>(y) * image.width,
                image.width);
  }
  return out;
}

QImage ToQImage(const RgbImage& image) {
  if (image.Empty()) return {};
  QImage out(static_cast<int>(image.width), static_cast<int>(image.height), QImage::Format_RGB888);
  const size_t rowBytes = static_cast<size_t>(image.width) * 3;
  for (uint32_t y = 0; y < image.height; ++y) {
    std::memcpy(out.scanLine(static_cast<int>(y)), image.pixels.data() + y * rowBytes, rowBytes);
  }
  return out;
}

QImage ToQImage(const ShownImage& image) {
  return std::visit([](const auto& picture) { return ToQImage(picture); }, image);
}

QImage PaletteStripImage(const CurrentTexture& texture, bool alphaView, bool brighten) {
  const std::vector<uint8_t> rgba = MakePaletteStrip(texture, alphaView, brighten);
  // This QImage only wraps the local buffer, which dies on return; copy() gives the result its own
  // pixels.
  QImage strip(rgba.data(), kPaletteStripWidth, kPaletteStripHeight, kPaletteStripWidth * 4, QImage::Format_RGBA8888);
  return strip.copy();
}

// encodeName and decodeName convert with the file system's encoding, so paths pass through as its
// bytes.
std::string ToNativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FromNativePath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

QString FromCoreText(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace txdview
