/*
 * Implements the arithmetic between byte positions and grid cells, and the pixel width of every
 * column of a layout.
 */
#include "engine/core/GridGeometry.h"

#include <cstddef>

namespace engine {

int64_t GridGeometry::PositionAt(int col, int64_t row) const {
  int64_t index;
  if (IsCharCol(col)) {
    // With 16 bytes a row, hex column 5 of row 3 gives index 1 and position 1 + 16 = 17; in
    // unicode mode each character column counts two bytes.
    index = col - FirstCharCol();
    if (unicode_) index *= 2;
  } else {
    index = (col - kFirstHexCol) / 2;  // truncates toward zero like the original division
  }
  const int64_t pos = index + (row - kFirstDataRow) * bytesPerRow_;
  return pos < 0 ? 0 : pos;
}

GridCell GridGeometry::CellOf(int64_t position, bool inCharField) const {
  if (position < 0) return {kFirstHexCol, kFirstDataRow};
  const int64_t row = position / bytesPerRow_ + kFirstDataRow;
  const int inRow = static_cast<int>(position % bytesPerRow_);
  // Position 17 at 16 bytes a row: row 3, hex column 4, character column 36, or 35 in unicode mode
  // where bytes 16 and 17 share a column.
  if (inCharField) return {(unicode_ ? inRow / 2 : inRow) + FirstCharCol(), row};
  return {inRow * 2 + kFirstHexCol, row};
}

int GridGeometry::OtherFieldColumn(int col) const {
  if (IsCharCol(col)) {
    int offset = (col - FirstCharCol()) * 2;
    if (unicode_) offset *= 2;
    return offset + kFirstHexCol;
  }
  // Hex column 5 (byte 1) maps to character column 36 at 16 bytes a row; in unicode mode four hex
  // columns share one character column.
  return (col - kFirstHexCol) / (unicode_ ? 4 : 2) + FirstCharCol();
}

int64_t GridGeometry::RowCount(int64_t dataSize, int bytesPerRow, bool insertMode) {
  if (dataSize <= 0) return 3;
  int64_t rows = kFixedRows + (dataSize + bytesPerRow - 1) / bytesPerRow;
  // 32 bytes at 16 a row give 4 rows, and 5 in insert mode for the caret at position 32.
  if (insertMode && dataSize % bytesPerRow == 0) ++rows;
  return rows;
}

std::vector<int> ColumnWidths(const ColumnWidthInputs& in) {
  const int cw = in.charWidth;
  const GridGeometry geometry(in.bytesPerRow, in.unicodeChars);
  const int c = geometry.HexColumns();
  std::vector<int> widths(static_cast<size_t>(geometry.ColCount()), cw);
  widths[0] = in.gutterWidth;
  widths[1] = 6;
  // The loop runs through i == c, so the separator column also takes its width from this rule.
  for (int i = 0; i <= c; ++i) {
    const int col = i + kFirstHexCol;
    int w;
    if (i == c - 1) {
      w = 2 * cw;
    } else {
      w = cw;
      // With bytesPerColumn 2 the gap follows columns 5, 9, 13 and so on, the low nibble of every
      // second byte.
      if (col % (2 * in.bytesPerColumn) == 1) w += cw;
      if (in.bytesPerBlock > 1 && col % (2 * in.bytesPerBlock) == 1) w += cw;
    }
    widths[static_cast<size_t>(col)] = w;
  }
  const int n = geometry.CharColumns();
  const int unit = in.rulerUnit;
  for (int k = 0; k < n; ++k) {
    int w = cw + 1;
    if (!in.unicodeChars && unit > 1 && k % unit == unit - 1) w = (3 * cw) / 2 + 1;
    if (in.bytesPerBlock > 1 && in.separateBlocksInCharField) {
      if (!in.unicodeChars) {
        if (k % in.bytesPerBlock == in.bytesPerBlock - 1) w += cw;
      } else if (k % (in.bytesPerBlock / 2) == in.bytesPerBlock / 2 - 1) {
        w += cw;
      }
    }
    widths[static_cast<size_t>(k + geometry.FirstCharCol())] = w;
  }
  widths.back() = 2 * cw + 1;
  return widths;
}

}  // namespace engine
