#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/GridGeometry.h"

namespace engine {

struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool Empty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// The scrolled window onto the grid: two fixed columns and two fixed rows
// stay put, the rest starts at LeftCol / TopRow. Only visible cells get a
// rectangle, so painting and hit-testing never walk the whole document.
class GridViewport {
 public:
  void SetColumnWidths(std::vector<int> widths);
  void SetRowHeights(int rulerHeight, int dataRowHeight);
  void SetRowCount(int64_t rows);
  void SetClientSize(int width, int height);

  int ColCount() const { return static_cast<int>(widths_.size()); }
  int64_t RowCount() const { return rowCount_; }
  int ColWidth(int col) const { return col >= 0 && col < ColCount() ? widths_[static_cast<size_t>(col)] : 0; }
  int RulerHeight() const { return rulerHeight_; }
  int DataRowHeight() const { return rowHeight_; }
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  int FixedWidth() const { return ColWidth(0) + ColWidth(1); }
  int FixedHeight() const { return rulerHeight_; }

  int64_t TopRow() const { return topRow_; }
  int LeftCol() const { return leftCol_; }
  // Both clamp into the scrollable range; they return whether anything moved.
  bool SetTopRow(int64_t row);
  bool SetLeftCol(int col);
  int64_t MaxTopRow() const;
  int MaxLeftCol() const;

  // Fully visible data rows (at least 1) and scrolling columns.
  int VisibleRowCount() const;
  int VisibleColCount() const;
  // Rows and columns that are at least partly visible.
  int64_t LastPartlyVisibleRow() const;
  int LastPartlyVisibleCol() const;

  int ColumnLeft(int col) const;  // -1 when scrolled out to the left
  int64_t RowTop(int64_t row) const;
  // Empty for cells that are scrolled out of view.
  PixelRect CellRect(int col, int64_t row) const;
  // The cell under a client point; false outside the grid's cells. Points
  // below the client area map to the rows that would follow there.
  bool MouseCoord(int x, int y, GridCell& cell) const;
  // Scrolls the least needed so that the cell is fully visible.
  bool ScrollIntoView(int col, int64_t row);
  // Total pixel width of the grid's columns from the fixed ones to the last.
  int VisibleGridRight() const;
  int VisibleGridBottom() const;

 private:
  std::vector<int> widths_{0, 0, 0};
  int rulerHeight_ = 0;
  int rowHeight_ = 16;
  int64_t rowCount_ = 3;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  int64_t topRow_ = kFirstDataRow;
  int leftCol_ = kFirstHexCol;
};

// Maps a 64-bit row range onto a scroll bar's int range. Small ranges map one
// to one; larger ones are scaled, and the ends map exactly onto each other.
class ScrollRangeMap {
 public:
  static constexpr int kMaxBarValue = 1 << 30;

  explicit ScrollRangeMap(int64_t maxOffset) : max_(maxOffset < 0 ? 0 : maxOffset) {}
  bool Scaled() const { return max_ > kMaxBarValue; }
  int BarMaximum() const { return Scaled() ? kMaxBarValue : static_cast<int>(max_); }
  int ToBar(int64_t offset) const;
  int64_t FromBar(int value) const;

 private:
  int64_t max_;
};

}  // namespace engine
