/*
 * Checks ZeroMarkOf on a grid holding 00 41 00 42 with byte 2 selected. A zero byte is marked in
 * both nibble columns and in the character field, and a selected zero is marked Selected. The
 * offset column, the ruler, the separator and cells past the data get None.
 */
#include <gtest/gtest.h>

#include "engine/core/HexGrid.h"
#include "editor/core/ZeroMarker.h"

using editor::ZeroMark;
using editor::ZeroMarkOf;

TEST(ZeroMarker, MarksOnlyZeroBytesInEitherField) {
  engine::HexGrid grid;
  grid.NewDocument("");
  const uint8_t bytes[] = {0x00, 0x41, 0x00, 0x42};
  grid.AppendBytes(bytes, 4);
  grid.SetSelection(2, 3);
  const auto& g = grid.Geometry();
  const int64_t row = engine::kFirstDataRow;
  struct Case {
    int col;
    int64_t row;
    ZeroMark expected;
  };
  // Hex columns run two per byte, so kFirstHexCol + 4 is byte 2 and + 8 is the first cell past the
  // four bytes. Character columns run one per byte.
  const Case cases[] = {
      {engine::kFirstHexCol, row, ZeroMark::Zero},          // byte 0, high nibble
      {engine::kFirstHexCol + 1, row, ZeroMark::Zero},      // byte 0, low nibble
      {engine::kFirstHexCol + 2, row, ZeroMark::None},      // 0x41
      {engine::kFirstHexCol + 4, row, ZeroMark::Selected},  // byte 2, selected
      {g.FirstCharCol(), row, ZeroMark::Zero},              // byte 0 in the character field
      {g.FirstCharCol() + 2, row, ZeroMark::Selected},
      {0, row, ZeroMark::None},                             // offset column
      {engine::kFirstHexCol, 0, ZeroMark::None},            // ruler
      {engine::kFirstHexCol + 8, row, ZeroMark::None},      // beyond the data
      {g.SeparatorCol(), row, ZeroMark::None},
  };
  for (const Case& c : cases) EXPECT_EQ(ZeroMarkOf(grid, c.col, c.row), c.expected) << "col " << c.col << " row " << c.row;
}
