/*
 * Builds twenty 10 x 10 pixmaps from one strip of squares side by side, either drawn by
 * BuiltInStrip or given to SetStrip. Load cuts each square out and makes every pixel equal to the
 * strip's top-left pixel fully transparent. The constructor loads the built-in strip, so Image is
 * usable at once. custom_ tells which strip is in use.
 */
#include "engine/widget/BookmarkImages.h"

#include <QBitmap>
#include <QFont>
#include <QPainter>

#include "engine/core/EngineErrors.h"

namespace engine {

BookmarkImages::BookmarkImages() { Load(BuiltInStrip()); }

QImage BookmarkImages::BuiltInStrip() {
  QImage strip(kSize * kCount, kSize, QImage::Format_RGB32);
  const QColor transparent(255, 0, 255);  // the top-left pixel names the transparent colour
  strip.fill(transparent);
  QPainter p(&strip);
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPixelSize(9);
  font.setBold(true);
  p.setFont(font);
  for (int i = 0; i < kCount; ++i) {
    const QRect box(i * kSize, 0, kSize, kSize);
    // Indices 0-9 are blue and 10-19 are green. Each shows i % 10, so index 13 shows "3".
    const QColor fill = i < 10 ? QColor(30, 80, 200) : QColor(20, 140, 60);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The shrunken box leaves edge pixels in the key colour, and these become transparent gaps
    // between markers.
    p.drawRect(box.adjusted(0, 1, -1, -1));
    p.setPen(Qt::white);
    p.drawText(box.adjusted(0, 0, 0, 1), Qt::AlignCenter, QString::number(i % 10));
  }
  return strip;
}

void BookmarkImages::SetStrip(const QImage& strip) {
  if (strip.isNull()) {
    Load(BuiltInStrip());
    custom_ = false;
    return;
  }
  // The size is checked before Load, so a refused strip leaves the current one in place.
  if (strip.width() != kSize * kCount || strip.height() != kSize) {
    throw engine::EMPDatavisor("Invalid bookmark bitmap (must be 10 x 200 px)");
  }
  Load(strip);
  custom_ = true;
}

void BookmarkImages::Load(const QImage& strip) {
  strip_ = strip.convertToFormat(QImage::Format_ARGB32);
  // The key is read after conversion, so it compares in the same format as the copied squares,
  // alpha included.
  const QRgb key = strip_.pixel(0, 0);
  for (int i = 0; i < kCount; ++i) {
    QImage image = strip_.copy(i * kSize, 0, kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < kSize; ++x) {
        if (line[x] == key) line[x] = 0;
      }
    }
    images_[i] = QPixmap::fromImage(image);
  }
}

}  // namespace engine
