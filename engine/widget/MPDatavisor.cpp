/*
 * A basic Qt view of a DocumentBuffer: it turns the buffer's hooks into repaints, a busy cursor
 * and a changed() signal, and draws 16 bytes per row as an offset column, hex values and ASCII
 * text. The vertical scroll bar's value is the first row shown, and RowsLaidOut and resizeEvent
 * keep its range matched to the data size and viewport height. Painting reads only the bytes of
 * the visible rows.
 */
#include "MPDatavisor.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>

TCustomMPDatavisor::TCustomMPDatavisor(QWidget* parent) : QAbstractScrollArea(parent) {
  // This base control makes no backup copy on save.
  SetCreateBackup(false);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  setFont(font);
  // The viewport fills itself with the Base palette colour, so paintEvent draws only text.
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  NewDocument("");
}

TCustomMPDatavisor::~TCustomMPDatavisor() {
  // A destroyed control must not leave the application busy.
  while (BusyDepth() > 0) PopBusyCursor();
}

void TCustomMPDatavisor::Changed() {
  engine::DocumentBuffer::Changed();
  emit changed();
}

void TCustomMPDatavisor::ShowBusyCursor() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TCustomMPDatavisor::RestoreCursor() {
  QGuiApplication::restoreOverrideCursor();
}

void TCustomMPDatavisor::Invalidate() {
  viewport()->update();
}

void TCustomMPDatavisor::RowsLaidOut() {
  // One row more than the whole rows; for example, 32 bytes give 3 rows and 0 bytes give 1.
  const int rows = DataSize() / kBytesPerRow + 1;
  verticalScrollBar()->setRange(0, std::max(0, rows - VisibleRows()));
  verticalScrollBar()->setPageStep(VisibleRows());
  viewport()->update();
}

void TCustomMPDatavisor::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  RowsLaidOut();
}

int TCustomMPDatavisor::RowHeight() const {
  // Two extra pixels of spacing between rows.
  return fontMetrics().height() + 2;
}

int TCustomMPDatavisor::VisibleRows() const {
  // At least 1, so the page step and the scroll range still make sense when the viewport is
  // shorter than one row.
  return std::max(1, viewport()->height() / RowHeight());
}

// A plain offset / hex / text dump of the visible rows; only those rows are read.
void TCustomMPDatavisor::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QFontMetrics metrics = fontMetrics();
  const int charWidth = metrics.horizontalAdvance(QLatin1Char('0'));
  const int rowHeight = RowHeight();
  const int firstRow = verticalScrollBar()->value();
  const int64_t size = DataSize();
  // The hex column starts after 10 character widths, which leaves room for the 8-digit offset; the
  // text column follows 16 three-character hex cells and one gap.
  const int hexLeft = charWidth * 10;
  const int textLeft = hexLeft + charWidth * (kBytesPerRow * 3 + 1);
  // One row more than fully fits, so a partly visible last row is still drawn.
  for (int line = 0; line < VisibleRows() + 1; ++line) {
    const int64_t start = (static_cast<int64_t>(firstRow) + line) * kBytesPerRow;
    // An empty document still draws one offset line; when the size is a multiple of 16, no empty
    // row is drawn after the data.
    if (start > size || (start == size && size > 0)) break;
    const int y = line * rowHeight + metrics.ascent() + 1;
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // The offset is printed as 8 uppercase hex digits padded with zeros, so row 2 shows 00000020.
    painter.drawText(charWidth / 2, y, QStringLiteral("%1").arg(start, 8, 16, QLatin1Char('0')).toUpper());
    painter.setPen(palette().color(QPalette::Text));
    QString hex;
    QString text;
    for (int i = 0; i < kBytesPerRow && start + i < size; ++i) {
      const uint8_t b = ReadByte(static_cast<int32_t>(start + i));
      hex += QStringLiteral("%1 ").arg(b, 2, 16, QLatin1Char('0')).toUpper();
      // Only printable ASCII (0x20..0x7E) is shown as itself; every other byte is shown as '.'.
      text += (b >= 0x20 && b < 0x7F) ? QChar(b) : QChar('.');
    }
    painter.drawText(hexLeft, y, hex);
    painter.drawText(textLeft, y, text);
  }
}
