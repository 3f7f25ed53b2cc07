#pragma once

#include <QFont>
#include <QPainter>
#include <QString>
#include <functional>

#include "engine/widget/BookmarkImages.h"
#include "engine/core/CellPaintRules.h"
#include "engine/widget/GlyphCache.h"
#include "engine/core/HexGrid.h"

namespace engine {

// OnDrawCell: called for every offset, ruler and data cell after its colours
// (painter pen: text, painter background: text background) and text are set,
// before anything is drawn. The handler may change them, or set defaultDraw
// false and draw the cell itself.
using DrawCellEvent =
    std::function<void(QPainter& canvas, int col, int64_t row, QString& text, const QRect& rect, bool& defaultDraw)>;

// What a paint needs besides the grid.
struct PaintContext {
  const engine::ResolvedColors* colors = nullptr;
  QColor buttonHighlight;
  QColor buttonShadow;
  const BookmarkImages* bookmarks = nullptr;
  const DrawCellEvent* onDrawCell = nullptr;
  std::function<char16_t(uint8_t)> charOf;  // the character field's character of a byte
  int dropMarkerCol = -1;                   // the cell a drag would drop at, or -1
  int64_t dropMarkerRow = -1;
  GlyphCache* glyphs = nullptr;             // optional: blits single characters
};

// Paints the visible part of a grid: ruler, offsets, hex and character cells
// in their colours, caret frames, grid lines and the 3-D gutter. Only cells
// inside the clip rectangle are read and drawn.
class GridPainter {
 public:
  GridPainter(engine::HexGrid& grid, const PaintContext& context) : grid_(grid), ctx_(context) {}
  void Paint(QPainter& p, const QRect& clip);
  // The caret shape of the current cell, inverted over what is painted.
  void PaintCaret(QPainter& p);

 private:
  void PaintRuler(QPainter& p, const QRect& clip);
  void PaintOffsetCell(QPainter& p, int64_t row, const QRect& rect);
  void PaintRulerCell(QPainter& p, int col, const QRect& rect);
  void PaintDataCell(QPainter& p, int col, int64_t row, const QRect& rect);
  void PaintFrames(QPainter& p);
  void PaintFrame(QPainter& p, const QRect& r, engine::Rgb color);
  void DrawText(QPainter& p, int col, int64_t row, QString& text, QRect box, const engine::CellColors& c, bool offset);
  QRect Rect(const engine::PixelRect& r) const { return QRect(r.left, r.top, r.Width(), r.Height()); }

  engine::HexGrid& grid_;
  const PaintContext& ctx_;
  int64_t size_ = 0;
  int caretCol_ = 0;
  int64_t caretRow_ = 0;
  bool activeChar_ = false;
};

}  // namespace engine
