/*
 * Keeps the pixel layout of the grid: column widths, ruler and data row heights, row count, client
 * size, and the scroll position as topRow_ and leftCol_. Each setter that changes the layout
 * passes the scroll position through SetTopRow and SetLeftCol again, so both stay within their
 * limits. On top of this state it maps between cells and pixels, finds visible ranges and scrolls
 * a cell into view. ScrollRangeMap maps 64-bit offsets onto a scroll bar's int range and back.
 */
#include "engine/core/GridViewport.h"

#include <algorithm>

namespace engine {

void GridViewport::SetColumnWidths(std::vector<int> widths) {
  widths_ = std::move(widths);
  SetLeftCol(leftCol_);
}

void GridViewport::SetRowHeights(int rulerHeight, int dataRowHeight) {
  rulerHeight_ = rulerHeight;
  // At least one pixel, since VisibleRowCount and MouseCoord divide by it.
  rowHeight_ = std::max(1, dataRowHeight);
  SetTopRow(topRow_);
}

void GridViewport::SetRowCount(int64_t rows) {
  // Three rows, the two fixed ones and one data row, as for an empty buffer.
  rowCount_ = std::max<int64_t>(3, rows);
  SetTopRow(topRow_);
}

void GridViewport::SetClientSize(int width, int height) {
  clientWidth_ = std::max(0, width);
  clientHeight_ = std::max(0, height);
  SetTopRow(topRow_);
  SetLeftCol(leftCol_);
}

int64_t GridViewport::MaxTopRow() const {
  // The top row that puts the last row at the bottom: 100 rows with 20 visible give 80.
  return std::max<int64_t>(kFirstDataRow, rowCount_ - VisibleRowCount());
}

int GridViewport::MaxLeftCol() const {
  const int room = clientWidth_ - FixedWidth();
  int used = 0;
  int col = ColCount() - 1;
  while (col >= kFirstHexCol && used + ColWidth(col) <= room) used += ColWidth(col--);
  // col + 1 is the leftmost column of that run, limited to the data columns.
  return std::max(kFirstHexCol, std::min(col + 1, ColCount() - 1));
}

bool GridViewport::SetTopRow(int64_t row) {
  const int64_t clamped = std::clamp<int64_t>(row, kFirstDataRow, MaxTopRow());
  if (clamped == topRow_) return false;
  topRow_ = clamped;
  return true;
}

bool GridViewport::SetLeftCol(int col) {
  const int clamped = std::clamp(col, kFirstHexCol, MaxLeftCol());
  if (clamped == leftCol_) return false;
  leftCol_ = clamped;
  return true;
}

int GridViewport::VisibleRowCount() const {
  // Only whole rows count, and at least one.
  return std::max(1, (clientHeight_ - FixedHeight()) / rowHeight_);
}

int GridViewport::VisibleColCount() const {
  const int room = clientWidth_ - FixedWidth();
  int used = 0;
  int count = 0;
  for (int col = leftCol_; col < ColCount() && used + ColWidth(col) <= room; ++col) {
    used += ColWidth(col);
    ++count;
  }
  return std::max(1, count);
}

int64_t GridViewport::LastPartlyVisibleRow() const {
  // Rounds up to include a partly shown row: 85 pixels below the fixed area at 10 pixels a row
  // give 9 rows, so top row 2 reaches row 10.
  const int64_t rows = (clientHeight_ - FixedHeight() + rowHeight_ - 1) / rowHeight_;
  return std::min(rowCount_ - 1, topRow_ + std::max<int64_t>(0, rows - 1));
}

int GridViewport::LastPartlyVisibleCol() const {
  int x = FixedWidth();
  int col = leftCol_;
  while (col < ColCount() - 1 && x + ColWidth(col) < clientWidth_) x += ColWidth(col++);
  return col;
}

int GridViewport::ColumnLeft(int col) const {
  if (col == 0) return 0;
  if (col == 1) return ColWidth(0);
  // Columns scrolled off to the left, or out of range, have no left edge.
  if (col < leftCol_ || col >= ColCount()) return -1;
  int x = FixedWidth();
  for (int c = leftCol_; c < col; ++c) x += ColWidth(c);
  return x;
}

int64_t GridViewport::RowTop(int64_t row) const {
  if (row == 0) return 0;
  // Row 1 starts where the ruler ends and has zero height.
  if (row == 1) return rulerHeight_;
  return FixedHeight() + (row - topRow_) * rowHeight_;
}

PixelRect GridViewport::CellRect(int col, int64_t row) const {
  if (col < 0 || col >= ColCount() || row < 0 || row >= rowCount_) return {};
  // Data rows scrolled off either way give an empty rectangle, as do columns left of leftCol_ or
  // starting past the client width.
  if (row >= kFirstDataRow && (row < topRow_ || row > LastPartlyVisibleRow())) return {};
  const int left = ColumnLeft(col);
  if (left < 0 || left >= clientWidth_) return {};
  const int64_t top = RowTop(row);
  const int height = row == 0 ? rulerHeight_ : row == 1 ? 0 : rowHeight_;
  return {left, static_cast<int>(top), left + ColWidth(col), static_cast<int>(top + height)};
}

bool GridViewport::MouseCoord(int x, int y, GridCell& cell) const {
  if (x < 0 || y < 0) return false;
  int col = -1;
  // Columns 0 and 1 never scroll; from FixedWidth on, the scrolled columns start at leftCol_.
  if (x < ColWidth(0)) {
    col = 0;
  } else if (x < FixedWidth()) {
    col = 1;
  } else {
    int left = FixedWidth();
    for (int c = leftCol_; c < ColCount(); ++c) {
      if (x < left + ColWidth(c)) {
        col = c;
        break;
      }
      left += ColWidth(c);
    }
  }
  // A point right of every column is on no cell.
  if (col < 0) return false;
  int64_t row;
  if (y < rulerHeight_) {
    row = 0;
  } else {
    // Everything below the ruler is taken as a data row counted from topRow_.
    row = topRow_ + (y - FixedHeight()) / rowHeight_;
    if (row >= rowCount_) return false;
  }
  cell = {col, row};
  return true;
}

bool GridViewport::ScrollIntoView(int col, int64_t row) {
  bool moved = false;
  if (row >= kFirstDataRow) {
    if (row < topRow_) {
      moved |= SetTopRow(row);
    } else if (row >= topRow_ + VisibleRowCount()) {
      // A row below the page becomes the bottom visible row.
      moved |= SetTopRow(row - VisibleRowCount() + 1);
    }
  }
  if (col >= kFirstHexCol && col < ColCount()) {
    if (col < leftCol_) {
      moved |= SetLeftCol(col);
    } else {
      const int room = clientWidth_ - FixedWidth();
      int newLeft = leftCol_;
      int span = 0;
      for (int c = leftCol_; c <= col; ++c) span += ColWidth(c);
      while (span > room && newLeft < col) span -= ColWidth(newLeft++);
      moved |= SetLeftCol(newLeft);
    }
  }
  return moved;
}

int GridViewport::VisibleGridRight() const {
  int x = FixedWidth();
  for (int c = leftCol_; c < ColCount() && x < clientWidth_; ++c) x += ColWidth(c);
  return x;
}

int GridViewport::VisibleGridBottom() const {
  const int64_t bottom = FixedHeight() + (rowCount_ - topRow_) * rowHeight_;
  // Capped one row beyond the client height, which also keeps a large row count within int.
  return static_cast<int>(std::min<int64_t>(bottom, clientHeight_ + rowHeight_));
}

int ScrollRangeMap::ToBar(int64_t offset) const {
  offset = std::clamp<int64_t>(offset, 0, max_);
  if (!Scaled()) return static_cast<int>(offset);
  // The product goes through __int128 so that it cannot overflow; an offset of max_ gives
  // kMaxBarValue, 0 gives 0.
  return static_cast<int>(static_cast<__int128>(offset) * kMaxBarValue / max_);
}

int64_t ScrollRangeMap::FromBar(int value) const {
  value = std::clamp(value, 0, BarMaximum());
  if (!Scaled()) return value;
  // Rounds up so that every bar value maps back onto the offset it came from.
  return static_cast<int64_t>((static_cast<__int128>(value) * max_ + kMaxBarValue - 1) / kMaxBarValue);
}

}  // namespace engine
