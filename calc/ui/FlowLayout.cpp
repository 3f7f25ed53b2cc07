/*
 * A QLayout that places items left to right by their size hints and starts a new row when the next
 * item would pass the right edge. setGeometry applies the placement through Arrange, and Arrange
 * also returns the total height used.
 */
#include "calc/ui/FlowLayout.h"

#include <QWidget>

namespace calc {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent) {
  setSpacing(spacing);
  setContentsMargins(2, 2, 2, 2);
}

// The layout owns its items and deletes each one it takes back.
FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

// The widest and tallest single item plus margins, because any row can hold just one item.
QSize FlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

int FlowLayout::Arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  int x = area.x();
  int y = area.y();
  int rowHeight = 0;
  for (QLayoutItem* item : items_) {
    const QSize size = item->sizeHint();
    // Wrapping happens only if the row already holds an item, so an item wider than the area still
    // gets a row of its own. For example, with a width of 100, 40-wide items and spacing 6, items
    // start at 0 and 46, and the third item, which would end at 132, wraps.
    if (x + size.width() > area.right() + 1 && rowHeight > 0) {
      x = area.x();
      y += rowHeight + spacing();
      rowHeight = 0;
    }
    if (apply) item->setGeometry(QRect(QPoint(x, y), size));
    x += size.width() + spacing();
    rowHeight = qMax(rowHeight, size.height());
  }
  // The height measured from rect's top, margins included. One 20-pixel row with 2-pixel margins
  // gives 2 + 20 + 2 = 24.
  return y + rowHeight - rect.y() + contentsMargins().bottom();
}

}  // namespace calc
