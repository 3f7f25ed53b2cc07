/*
 * Paints a hex grid through a QPainter. Paint fills the background, walks only the rows and
 * columns that meet the clip rectangle, and then draws the caret frames and the gutter and ruler
 * edges. At the start of each Paint it copies the data size, caret cell and active field into
 * members that the cell painters read, so those painters are only meaningful inside Paint. Each
 * cell's colours come from the CellPaintRules functions, and all text goes through DrawText, which
 * first offers the cell to the OnDrawCell handler. PaintCaret inverts pixels, so it is drawn over
 * a finished paint.
 */
#include "engine/widget/GridPainter.h"

#include <algorithm>

namespace engine {

namespace {

// Forces the top byte to FF so that every colour is drawn opaque; for example 0x336699 becomes
// 0xFF336699.
QColor ToQColor(engine::Rgb c) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | c)); }

// nibble must be 0 to 15. The digit strings are built once and reused for every cell.
const QString& HexDigit(int nibble, bool lower) {
  static const QString upperDigits[16] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                          "8", "9", "A", "B", "C", "D", "E", "F"};
  static const QString lowerDigits[16] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                          "8", "9", "a", "b", "c", "d", "e", "f"};
  return lower ? lowerDigits[nibble] : upperDigits[nibble];
}

}  // namespace

void GridPainter::Paint(QPainter& p, const QRect& clip) {
  using I = engine::GridColors::Role;
  const engine::ResolvedColors& colors = *ctx_.colors;
  const engine::GridViewport& view = grid_.Viewport();
  const engine::GridGeometry& g = grid_.Geometry();
  // A snapshot read by PaintDataCell, PaintRulerCell, PaintOffsetCell and PaintFrames.
  size_ = grid_.DataSize();
  caretCol_ = grid_.Col();
  caretRow_ = grid_.Row();
  activeChar_ = grid_.ActiveFieldIsChar();
  p.setFont(p.font());
  // Opaque mode makes drawText fill behind the glyphs with the painter's background, which
  // DrawText sets to each cell's text background.
  p.setBackgroundMode(Qt::OpaqueMode);

  // Erase: cells beyond the data keep the control's background.
  p.fillRect(clip, ToQColor(colors[I::Background]));
  const int gridRight = view.VisibleGridRight();
  const int gridBottom = std::min(view.VisibleGridBottom(), view.ClientHeight());
  const int gutter = view.ColWidth(0);
  // The ruler strip right of the last visible column and the gutter below the last row get the
  // offset background, not the general one.
  if (view.RulerHeight() > 0)
    p.fillRect(QRect(gridRight, 0, view.ClientWidth(), view.RulerHeight()), ToQColor(colors[I::OffsetBackGround]));
  if (gridBottom < view.ClientHeight()) {
    p.fillRect(QRect(0, gridBottom, gutter, view.ClientHeight() - gridBottom), ToQColor(colors[I::OffsetBackGround]));
  }

  if (grid_.ShowRuler() && clip.top() < view.RulerHeight()) PaintRuler(p, clip);

  const int64_t firstRow = view.TopRow();
  const int64_t lastRow = view.LastPartlyVisibleRow();
  const int lastCol = view.LastPartlyVisibleCol();
  const int top = view.FixedHeight();
  const int rowHeight = view.DataRowHeight();
  // Only rows meeting the clip are painted. Example: fixed height 20, row height 16, top row 5 and
  // a clip starting at y 60 give 5 + 40 / 16 = 7. A clip above the data area starts at the top
  // row.
  const int64_t clipFirst = firstRow + std::max(0, clip.top() - top) / rowHeight;
  const int64_t clipLast = std::min(lastRow, firstRow + std::max(0, clip.bottom() - top) / rowHeight);
  for (int64_t row = clipFirst; row <= clipLast; ++row) {
    const QRect offsetRect = Rect(view.CellRect(0, row));
    if (gutter > 0 && offsetRect.intersects(clip)) PaintOffsetCell(p, row, offsetRect);
    // A one-pixel line on the left edge of column 1.
    if (grid_.DrawGridLines() && view.ColWidth(1) > 0) {
      const QRect r = Rect(view.CellRect(1, row));
      p.fillRect(QRect(r.left(), r.top(), 1, r.height()), ToQColor(colors[I::Grid]));
    }
    int x = view.FixedWidth();
    for (int col = view.LeftCol(); col <= lastCol; ++col) {
      const int w = view.ColWidth(col);
      const QRect rect(x, offsetRect.top(), w, rowHeight);
      // x advances before any skip, so zero-width and clipped columns still leave later columns in
      // their right place.
      x += w;
      if (w == 0 || rect.right() < clip.left() || rect.left() > clip.right()) continue;
      // The separator column holds no byte and gets only its grid line.
      if (col == g.SeparatorCol()) {
        if (grid_.DrawGridLines())
          p.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), ToQColor(colors[I::Grid]));
        continue;
      }
      PaintDataCell(p, col, row, rect);
    }
  }
  // Frames come after all cells, so no cell covers them.
  PaintFrames(p);

  if (gutter > 0) {
    const int dataTop = view.FixedHeight();
    // The 3-D edge is a highlight line just left of the gutter boundary and a shadow line on it;
    // without 3-D, a plain grid line is drawn if grid lines are on.
    if (grid_.DrawGutter3D()) {
      p.fillRect(QRect(gutter - 1, dataTop, 1, gridBottom - dataTop), ctx_.buttonHighlight);
      p.fillRect(QRect(gutter, dataTop, 1, gridBottom - dataTop), ctx_.buttonShadow);
    } else if (grid_.DrawGridLines()) {
      p.fillRect(QRect(gutter - 1, dataTop, 1, gridBottom - dataTop), ToQColor(colors[I::Grid]));
    }
  }
  if (grid_.ShowRuler()) {
    const int y = view.FixedHeight();
    if (grid_.DrawGutter3D()) {
      // The ruler's lower edge follows the same scheme, with the shadow line lowest.
      p.fillRect(QRect(gutter - 1, y - 1, view.ClientWidth(), 1), ctx_.buttonShadow);
      p.fillRect(QRect(gutter - 1, y - 2, view.ClientWidth(), 1), ctx_.buttonHighlight);
    } else if (grid_.DrawGridLines()) {
      p.fillRect(QRect(gutter - 1, y - 1, view.ClientWidth(), 1), ToQColor(colors[I::Grid]));
    }
  }
}

void GridPainter::PaintRuler(QPainter& p, const QRect& clip) {
  const engine::GridViewport& view = grid_.Viewport();
  const engine::CellColors blank = engine::GutterCellColors(false, true, *ctx_.colors);
  // Columns 0 and 1, the corner over the gutter, are filled blank without a caret highlight.
  for (int col = 0; col < 2; ++col) {
    const QRect r = Rect(view.CellRect(col, 0));
    if (!r.isEmpty()) p.fillRect(r, ToQColor(blank.fill));
  }
  const int lastCol = view.LastPartlyVisibleCol();
  for (int col = view.LeftCol(); col <= lastCol; ++col) {
    const QRect r = Rect(view.CellRect(col, 0));
    if (!r.isEmpty() && r.intersects(clip)) PaintRulerCell(p, col, r);
  }
}

void GridPainter::PaintRulerCell(QPainter& p, int col, const QRect& rect) {
  const engine::GridGeometry& g = grid_.Geometry();
  QString text;
  if (col == g.SeparatorCol()) {
    text = QStringLiteral("  ");
  } else if (g.IsCharCol(col)) {
    // Ruler characters are indexed from the start of each field.
    text = QChar(grid_.Ruler().CharAt(col - g.FirstCharCol()));
  } else {
    text = QChar(grid_.Ruler().HexAt(col - engine::kFirstHexCol));
  }
  // The ruler cell over the caret's column is drawn highlighted.
  const engine::CellColors c = engine::GutterCellColors(col == caretCol_, true, *ctx_.colors);
  p.fillRect(rect, ToQColor(c.fill));
  DrawText(p, col, 0, text, QRect(rect.left(), rect.top(), grid_.CharWidth(), rect.height()), c, false);
}

void GridPainter::PaintOffsetCell(QPainter& p, int64_t row, const QRect& rect) {
  // Example: with 16 bytes per row, the third data row starts at offset 32.
  const int64_t rowStart = (row - engine::kFirstDataRow) * grid_.BytesPerRow();
  QString text = QString::fromStdString(grid_.FormatOffset(rowStart));
  const engine::CellColors c = engine::GutterCellColors(row == caretRow_, false, *ctx_.colors);
  p.fillRect(rect, ToQColor(c.fill));
  DrawText(p, 0, row, text, rect, c, true);
  const engine::BookmarkSlots& marks = grid_.Bookmarks();
  for (int k = 0; k < engine::BookmarkSlots::kCount; ++k) {
    const engine::Bookmark& mark = marks[k];
    // A bookmark belongs to this row when it lies from rowStart up to, but not including, rowStart
    // plus bytes per row. Images k + 10 mark bookmarks set in the character field. Several on one
    // row are drawn at the same spot, the last on top.
    if (!mark.IsSet() || mark.position < rowStart || mark.position >= rowStart + grid_.BytesPerRow()) continue;
    p.drawPixmap(rect.left() + 3, rect.top() + (rect.height() - BookmarkImages::kSize) / 2,
                 ctx_.bookmarks->Image(mark.inCharField ? k + 10 : k));
  }
}

void GridPainter::PaintDataCell(QPainter& p, int col, int64_t row, const QRect& rect) {
  const engine::GridGeometry& g = grid_.Geometry();
  const bool charField = g.IsCharCol(col);
  const int64_t pos = g.PositionAt(col, row);
  engine::DataCellFacts f;
  f.charField = charField;
  f.active = charField == activeChar_;
  f.lastHexCol = col == g.LastHexCol();
  f.lastGridCol = col == g.LastCol();
  // Cells past the end of the data get no text or fill, only grid lines over the erased
  // background.
  if (pos < size_) {
    const int64_t at = pos;
    QString text;
    if (!charField) {
      const uint8_t byte = grid_.ReadByte(at);
      // Without swapping, even column offsets show the high nibble and odd ones the low. Example:
      // byte 0x3C shows 3 then C, or C then 3 with swapped nibbles.
      const bool high = (col - engine::kFirstHexCol) % 2 == (grid_.SwapNibbles() ? 1 : 0);
      text = HexDigit(high ? byte >> 4 : byte & 0xF, grid_.HexLowerCase());
      f.changed = grid_.IsByteChanged(at);
      // Hex columns alternate in groups of 2 × BytesPerColumn; with 2 bytes per column, column
      // offsets 0 to 3 give true and 4 to 7 false.
      f.oddColumnGroup = ((col - engine::kFirstHexCol) / (2 * grid_.BytesPerColumn())) % 2 == 0;
    } else if (grid_.UnicodeChars()) {
      // A last byte with no partner is passed with a second byte of 0 and hasSecond false.
      const bool pair = pos + 1 < size_;
      const engine::UnicodeCell cell = engine::UnicodePairCell({.first = grid_.ReadByte(at),
                                                                .second = pair ? grid_.ReadByte(at + 1) : uint8_t{0},
                                                                .hasSecond = pair,
                                                                .bigEndian = grid_.UnicodeBigEndian(),
                                                                .firstChanged = grid_.IsByteChanged(at),
                                                                .secondChanged = pair && grid_.IsByteChanged(at + 1),
                                                                .maskChar = grid_.MaskChar()});
      text = QChar(cell.shown);
      f.changed = cell.changed;
    } else {
      text = QChar(ctx_.charOf(grid_.ReadByte(at)));
      f.changed = grid_.IsByteChanged(at);
    }
    // Known once read: the read above finds out.
    f.unreadable = !f.changed && grid_.IsUnreadable(at);
    // An unreadable byte shows kUnreadableChar in either field.
    if (f.unreadable) text = QChar(engine::kUnreadableChar);
    // A Unicode character cell covers pos and pos + 1, so its second byte is the one compared with
    // the selection's high end.
    const int64_t unitEnd = grid_.UnicodeChars() && charField ? pos + 1 : pos;
    f.selected = grid_.IsSelected(pos);
    f.selectionUpperBound = f.selected && unitEnd >= grid_.Selection().high;
    f.focused = grid_.Focused();
    f.hideSelection = grid_.HideSelection();
    f.graySelectionIfNotFocused = grid_.GraySelectionIfNotFocused();
    const engine::CellColors c = engine::DataCellColors(f, *ctx_.colors);
    // A cell no wider than its character box is covered by the box.
    if (rect.width() > grid_.CharWidth()) p.fillRect(rect, ToQColor(c.fill));
    DrawText(p, col, row, text, QRect(rect.left(), rect.top(), grid_.CharWidth(), rect.height()), c, false);
    if (col == ctx_.dropMarkerCol && row == ctx_.dropMarkerRow) {
      // The drop marker is a 2-pixel bar just inside the cell's left edge, in the cell's text
      // colour.
      p.fillRect(QRect(rect.left() + 1, rect.top() + 1, 2, rect.height() - 2), ToQColor(c.text));
    }
  }
  if (grid_.DrawGridLines()) {
    const QColor line = ToQColor((*ctx_.colors)[engine::GridColors::Role::Grid]);
    p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
    if (f.lastGridCol) p.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), line);
  }
}

void GridPainter::DrawText(QPainter& p, int col, int64_t row, QString& text, QRect box, const engine::CellColors& c,
                           bool offset) {
  p.setPen(ToQColor(c.text));
  p.setBackground(ToQColor(c.textBackground));
  bool defaultDraw = true;
  // The handler sees the pen and background already set and may change them, the text, or
  // defaultDraw.
  if (ctx_.onDrawCell && *ctx_.onDrawCell) (*ctx_.onDrawCell)(p, col, row, text, box, defaultDraw);
  if (!defaultDraw) return;
  // Offset text is right-aligned 4 pixels inside the box and clipped to it. Example: a box from x
  // 0 to 59 and text 40 pixels wide place the text at x 16 to 55.
  if (offset) {
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    const QRect inner = box.adjusted(0, 0, -4, 0);
    const int width = p.fontMetrics().horizontalAdvance(text);
    const QRect textBox(inner.right() + 1 - width, box.top(), width, box.height());
    // Only the text's own width gets the text background; the rest keeps the fill made by
    // PaintOffsetCell.
    p.fillRect(textBox, p.background());
    p.drawText(textBox.left(), box.top() + 1 + p.fontMetrics().ascent(), text);
    p.restore();
    return;
  }
  const QColor background = p.background().color();
  const int baseline = 1 + p.fontMetrics().ascent();
  // Single characters are blitted from the glyph cache, in the pen and background as they stand
  // after the handler. Longer texts, or a missing cache, are drawn clipped to the box.
  if (ctx_.glyphs && text.size() == 1) {
    p.drawImage(box.topLeft(), ctx_.glyphs->Glyph(text[0].unicode(), p.pen().color().rgb(), background.rgb(), p.font(),
                                                  box.size(), baseline));
    return;
  }
  p.fillRect(box, background);
  p.save();
  p.setClipRect(box, Qt::IntersectClip);
  p.drawText(box.left(), box.top() + baseline, text);
  p.restore();
}

void GridPainter::PaintFrame(QPainter& p, const QRect& r, engine::Rgb color) {
  p.save();
  p.setBackgroundMode(Qt::TransparentMode);
  p.setBrush(Qt::NoBrush);
  QPen pen(ToQColor(color));
  if (grid_.FocusFrame()) pen.setStyle(Qt::DotLine);
  p.setPen(pen);
  // A stroked QRect covers one pixel more than its size, so this keeps the frame inside r and off
  // its bottom pixel row.
  p.drawRect(r.adjusted(0, 0, -1, -2));
  p.restore();
}

void GridPainter::PaintFrames(QPainter& p) {
  const engine::GridGeometry& g = grid_.Geometry();
  const engine::GridViewport& view = grid_.Viewport();
  const int cw = grid_.CharWidth();
  if (grid_.Focused()) {
    if (size_ == 0) return;
    const int64_t pos = g.PositionAt(caretCol_, caretRow_);
    if (pos >= size_) return;
    // With the caret in the hex field, the frame marks the byte's character cell. In the character
    // field it spans the byte's hex digits instead, two of them, or four for Unicode pairs, and
    // stops at the last hex column.
    if (!g.IsCharCol(caretCol_)) {
      const engine::GridCell cell = g.CellOf(pos, true);
      const QRect r = Rect(view.CellRect(cell.col, cell.row));
      if (!r.isEmpty())
        PaintFrame(p, QRect(r.left(), r.top(), cw, r.height()), (*ctx_.colors)[engine::GridColors::Role::CursorFrame]);
    } else {
      const engine::GridCell first = g.CellOf(pos, false);
      const int lastCol = std::min(first.col + (grid_.UnicodeChars() ? 3 : 1), g.LastHexCol());
      const QRect a = Rect(view.CellRect(first.col, first.row));
      const QRect b = Rect(view.CellRect(lastCol, first.row));
      if (!a.isEmpty() && !b.isEmpty()) {
        PaintFrame(p, QRect(a.left(), a.top(), b.left() + cw - a.left(), a.height()),
                   (*ctx_.colors)[engine::GridColors::Role::CursorFrame]);
      }
    }
  } else if (grid_.ShowPositionIfNotFocused()) {
    const QRect r = Rect(view.CellRect(caretCol_, caretRow_));
    if (!r.isEmpty())
      PaintFrame(p, QRect(r.left(), r.top(), cw, r.height()),
                 (*ctx_.colors)[engine::GridColors::Role::NonFocusCursorFrame]);
  }
}

void GridPainter::PaintCaret(QPainter& p) {
  const QRect cell = Rect(grid_.Viewport().CellRect(grid_.Col(), grid_.Row()));
  if (cell.isEmpty()) return;
  const int cw = grid_.CharWidth();
  const int h = grid_.RowHeight() - 2;
  QRect shape;
  switch (grid_.EffectiveCaretKind()) {
    case engine::CaretKind::Left: shape = QRect(cell.left(), cell.top(), 2, h); break;
    case engine::CaretKind::Bottom: shape = QRect(cell.left(), cell.top() + grid_.RowHeight() - 4, cw, 2); break;
    default: shape = QRect(cell.left(), cell.top(), cw, h); break;
  }
  p.save();
  // XOR with white inverts the shape, so painting it again over unchanged pixels restores them.
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.fillRect(shape, Qt::white);
  p.restore();
}

}  // namespace engine
