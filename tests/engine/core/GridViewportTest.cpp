/*
 * Checks GridViewport's row and column scrolling and ScrollRangeMap's mapping between top rows and
 * scroll-bar values, including row counts beyond the 32-bit range. Each test sets column widths, a
 * fixed height and a row height, a row count and a client size, then reads back scroll positions
 * and cell geometry.
 */
#include <gtest/gtest.h>

#include "engine/core/GridViewport.h"

using engine::GridCell;
using engine::GridViewport;
using engine::ScrollRangeMap;

namespace {

// A 19 px fixed band plus ten 16 px rows gives exactly ten visible data rows.
GridViewport OneBytePerRow(int64_t rows) {
  GridViewport v;
  v.SetColumnWidths({60, 6, 8, 16, 8, 17});
  v.SetRowHeights(19, 16);
  v.SetRowCount(rows);
  v.SetClientSize(400, 19 + 16 * 10);
  return v;
}

}  // namespace

TEST(GridViewport, LargestDocumentScrollsToItsLastRowExactly) {
  const int64_t rows = 2 + 2147483647LL + 1;  // one byte per row, insert mode's extra row
  GridViewport v = OneBytePerRow(rows);
  EXPECT_EQ(v.VisibleRowCount(), 10);
  EXPECT_TRUE(v.ScrollIntoView(2, rows - 1));
  EXPECT_EQ(v.TopRow(), rows - 10);
  EXPECT_EQ(v.MaxTopRow(), rows - 10);
  EXPECT_EQ(v.CellRect(2, rows - 1).top, 19 + 9 * 16);
  GridCell cell;
  // Columns 0 and 1 take 66 px and column 2 spans 66 to 74, so x 70 hits it. y lands 3 px into the
  // tenth visible row.
  ASSERT_TRUE(v.MouseCoord(70, 19 + 9 * 16 + 3, cell));
  EXPECT_EQ(cell, (GridCell{2, rows - 1}));
  EXPECT_TRUE(v.CellRect(2, rows - 11).Empty());  // scrolled out
}

// maxTop exceeds the int range, so the bar is scaled. Both ends and the sampled bar values must
// map back exactly.
TEST(GridViewport, ScrollBarMappingHitsBothEndsAndEveryBarValue) {
  const int64_t maxTop = 2147483650LL - 10 - 2;
  const ScrollRangeMap map(maxTop);
  ASSERT_TRUE(map.Scaled());
  EXPECT_EQ(map.ToBar(0), 0);
  EXPECT_EQ(map.ToBar(maxTop), map.BarMaximum());
  EXPECT_EQ(map.FromBar(map.BarMaximum()), maxTop);
  EXPECT_EQ(map.FromBar(0), 0);
  for (int value : {1, 2, 1000, map.BarMaximum() / 2, map.BarMaximum() - 1}) {
    EXPECT_EQ(map.ToBar(map.FromBar(value)), value) << value;
  }
  const ScrollRangeMap small(5000);
  EXPECT_FALSE(small.Scaled());
  EXPECT_EQ(small.ToBar(1234), 1234);
  EXPECT_EQ(small.FromBar(1234), 1234);
}

// Two fixed columns take 66 px, leaving 100 px for ten 10 px columns. With 42 columns MaxLeftCol
// is 41 - 10 + 1 = 32, and column 20 becomes the last one in view from column 11, at 66 + 9 * 10.
TEST(GridViewport, HorizontalScrollingBringsColumnsIntoView) {
  GridViewport v;
  std::vector<int> widths{60, 6};
  for (int i = 0; i < 40; ++i) widths.push_back(10);
  v.SetColumnWidths(widths);
  v.SetRowHeights(0, 16);
  v.SetRowCount(10);
  v.SetClientSize(66 + 100, 160);
  EXPECT_EQ(v.MaxLeftCol(), 32);
  EXPECT_TRUE(v.ScrollIntoView(20, 2));
  EXPECT_EQ(v.LeftCol(), 11);
  EXPECT_EQ(v.ColumnLeft(20), 66 + 90);
  EXPECT_EQ(v.ColumnLeft(5), -1);
  EXPECT_TRUE(v.ScrollIntoView(3, 2));
  EXPECT_EQ(v.LeftCol(), 3);
}
