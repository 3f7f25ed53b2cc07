/*
 * Paints the small icons drawn beside history lines, one per line kind. Badge draws a coloured
 * circle or rounded square with a white letter, and Arrow draws a right-pointing triangle.
 * MakeEventImages places each icon at its kind's index in an eight-entry list.
 */
#include "calc/ui/EventImages.h"

#include "calc/core/CalcHistory.h"

#include <QPainter>
#include <QPainterPath>

namespace calc {

namespace {

constexpr int kWidth = 12;
// A badge is 11 pixels tall, so it leaves a 3-pixel margin above and below within the 17-pixel
// line.
constexpr int kHeight = 17;  // one history line; the badge sits centred in it

QPixmap Badge(const QColor& fill, const QString& letter, bool round) {
  QPixmap pixmap(kWidth, kHeight);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel offset puts the antialiased outline on pixel centres.
  const QRectF box(0.5, 2.5, kWidth - 1, kWidth - 1);
  p.setPen(fill.darker(140));
  p.setBrush(fill);
  if (round)
    p.drawEllipse(box);
  else
    p.drawRoundedRect(box, 2, 2);
  QFont font;
  font.setPixelSize(9);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(box, Qt::AlignCenter, letter);
  return pixmap;
}

// The tip sits at y 8.5, half of kHeight, so the arrow is centred in the line.
QPixmap Arrow(const QColor& fill) {
  QPixmap pixmap(kWidth, kHeight);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.moveTo(2, 3);
  path.lineTo(kWidth - 1, 8.5);
  path.lineTo(2, 14);
  path.closeSubpath();
  p.setPen(fill.darker(140));
  p.setBrush(fill);
  p.drawPath(path);
  return pixmap;
}

}  // namespace

QList<QPixmap> MakeEventImages() {
  // Entries for kinds not set below stay null pixmaps, and every kind's numeric value must be
  // below 8.
  QList<QPixmap> images(8);
  auto set = [&images](LineKind kind, QPixmap pixmap) { images[static_cast<int>(kind)] = std::move(pixmap); };
  set(LineKind::Error, Badge(QColor(0xD0, 0x30, 0x30), QStringLiteral("!"), true));
  set(LineKind::Variables, Badge(QColor(0x40, 0x90, 0x40), QStringLiteral("x"), false));
  set(LineKind::Input, Arrow(QColor(0x30, 0x70, 0xC0)));
  set(LineKind::Decimal, Badge(QColor(0x60, 0x60, 0x60), QStringLiteral("D"), false));
  set(LineKind::Hex, Badge(QColor(0x80, 0x80, 0x80), QStringLiteral("H"), false));
  set(LineKind::Binary, Badge(QColor(0xA0, 0xA0, 0xA0), QStringLiteral("B"), false));
  return images;
}

}  // namespace calc
