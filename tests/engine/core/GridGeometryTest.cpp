#include <gtest/gtest.h>

#include "engine/core/GridGeometry.h"

using engine::ColumnWidthInputs;
using engine::ColumnWidths;
using engine::GridCell;
using engine::GridGeometry;

TEST(GridGeometry, PositionsAndCellsMapBothWays) {
  struct Case {
    int bytesPerRow;
    bool unicode;
    int64_t pos;
    GridCell hex, chars;
  };
  const Case cases[] = {
      {16, false, 0, {2, 2}, {35, 2}},
      {16, false, 17, {4, 3}, {36, 3}},  // c = 32: separator 34, characters from 35
      {16, false, 15, {32, 2}, {50, 2}},
      {1, false, 2147483646, {2, 2147483648}, {5, 2147483648}},
      {16, true, 17, {4, 3}, {35, 3}},  // one character column per two bytes
      {16, true, 18, {6, 3}, {36, 3}},
  };
  for (const Case& c : cases) {
    const GridGeometry g(c.bytesPerRow, c.unicode);
    SCOPED_TRACE(c.pos);
    EXPECT_EQ(g.CellOf(c.pos, false), c.hex);
    EXPECT_EQ(g.CellOf(c.pos, true), c.chars);
    EXPECT_EQ(g.PositionAt(c.hex.col, c.hex.row), c.pos);
    EXPECT_EQ(g.PositionAt(c.hex.col + 1, c.hex.row), c.pos);  // low nibble, same byte
    EXPECT_EQ(g.PositionAt(c.chars.col, c.chars.row), c.unicode ? c.pos - c.pos % 2 : c.pos);
  }
}

TEST(GridGeometry, EdgesOfThePositionMapping) {
  const GridGeometry g(16, false);
  EXPECT_EQ(g.CellOf(-5, true), (GridCell{2, 2}));  // negative positions go to the first hex cell
  EXPECT_EQ(g.PositionAt(0, 2), 0);                  // the gutter clamps to 0
  EXPECT_EQ(g.PositionAt(1, 3), 16);                 // (1 - 2) / 2 truncates to 0
  EXPECT_EQ(g.PositionAt(34, 2), 16);                // the separator counts as the next row's start
  EXPECT_FALSE(g.IsCharCol(34));
  EXPECT_TRUE(g.IsCharCol(35));
}

TEST(GridGeometry, OtherFieldColumn) {
  const GridGeometry g(16, false), u(16, true);
  EXPECT_EQ(g.OtherFieldColumn(2), 35);
  EXPECT_EQ(g.OtherFieldColumn(5), 36);  // low nibble of byte 1
  EXPECT_EQ(g.OtherFieldColumn(36), 4);
  EXPECT_EQ(u.OtherFieldColumn(9), 36);  // bytes 4..5 share a character
  EXPECT_EQ(u.OtherFieldColumn(36), 6);
}

TEST(GridGeometry, ColumnAndRowCounts) {
  EXPECT_EQ(GridGeometry(16, false).ColCount(), 51);
  EXPECT_EQ(GridGeometry(16, true).ColCount(), 43);
  EXPECT_EQ(GridGeometry::RowCount(0, 16, false), 3);
  EXPECT_EQ(GridGeometry::RowCount(0, 16, true), 3);
  EXPECT_EQ(GridGeometry::RowCount(17, 16, false), 4);
  EXPECT_EQ(GridGeometry::RowCount(32, 16, false), 4);
  EXPECT_EQ(GridGeometry::RowCount(32, 16, true), 5);  // a row for the caret behind the last byte
  EXPECT_EQ(GridGeometry::RowCount(2147483647, 1, true), 2147483650);
}

TEST(GridGeometry, ColumnWidthsShowGroupsBlocksAndUnits) {
  ColumnWidthInputs in;
  in.charWidth = 8;
  in.gutterWidth = 50;
  in.bytesPerRow = 8;
  in.bytesPerColumn = 2;
  in.bytesPerBlock = 4;
  in.rulerUnit = 2;
  const std::vector<int> w = ColumnWidths(in);
  ASSERT_EQ(w.size(), 27u);
  EXPECT_EQ(w[0], 50);
  EXPECT_EQ(w[1], 6);
  // hex columns 2..17: byte 1's low nibble (col 5) ends a group; byte 3's (col 9) a group and a block
  const std::vector<int> hex(w.begin() + 2, w.begin() + 18);
  EXPECT_EQ(hex, (std::vector<int>{8, 8, 8, 16, 8, 8, 8, 24, 8, 8, 8, 16, 8, 8, 8, 16}));
  EXPECT_EQ(w[18], 8);  // separator
  // character columns: unit ends widened to 3/2, block ends a character wider, last one 2 w + 1
  const std::vector<int> chars(w.begin() + 19, w.end());
  EXPECT_EQ(chars, (std::vector<int>{9, 13, 9, 21, 9, 13, 9, 17}));
}
