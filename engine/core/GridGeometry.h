#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A cell of the grid. Rows are 64-bit: one byte per row of the largest
// document gives more rows than a 32-bit index holds.
struct GridCell {
  int col = 0;
  int64_t row = 0;
  bool operator==(const GridCell&) const = default;
};

inline constexpr int kFixedCols = 2;  // offset gutter and spacer
inline constexpr int kFixedRows = 2;  // ruler and a zero-height row
inline constexpr int kFirstHexCol = 2;
inline constexpr int64_t kFirstDataRow = 2;

// The pure mapping between byte positions and grid cells for one layout:
// column 0 offsets, 1 spacer, then two hex columns per byte, a separator,
// and one character column per byte (per two bytes in unicode mode).
class GridGeometry {
 public:
  GridGeometry(int bytesPerRow, bool unicodeChars) : bytesPerRow_(bytesPerRow), unicode_(unicodeChars) {}

  int BytesPerRow() const { return bytesPerRow_; }
  bool UnicodeChars() const { return unicode_; }
  int HexColumns() const { return 2 * bytesPerRow_; }
  int LastHexCol() const { return HexColumns() + 1; }
  int SeparatorCol() const { return HexColumns() + 2; }
  int FirstCharCol() const { return HexColumns() + 3; }
  int CharColumns() const { return unicode_ ? bytesPerRow_ / 2 : bytesPerRow_; }
  int ColCount() const { return FirstCharCol() + CharColumns(); }
  int LastCol() const { return ColCount() - 1; }
  bool IsCharCol(int col) const { return col > SeparatorCol(); }
  bool IsHexCol(int col) const { return col >= kFirstHexCol && col <= LastHexCol(); }

  // Byte position shown by a cell; never negative.
  int64_t PositionAt(int col, int64_t row) const;
  // The cell of a position: the high-nibble column in the hex field.
  GridCell CellOf(int64_t position, bool inCharField) const;
  // The column of the same byte in the other field.
  int OtherFieldColumn(int col) const;

  // 3 for an empty buffer, else the data rows after the two fixed ones, plus
  // a row for the caret behind the last byte when insert mode needs one.
  static int64_t RowCount(int64_t dataSize, int bytesPerRow, bool insertMode);

 private:
  int bytesPerRow_;
  bool unicode_;
};

// What decides the pixel widths of the columns.
struct ColumnWidthInputs {
  int charWidth = 8;
  int gutterWidth = 0;
  int bytesPerRow = 16;
  int bytesPerColumn = 2;
  int bytesPerBlock = -1;
  int rulerUnit = 1;
  bool separateBlocksInCharField = true;
  bool unicodeChars = false;
};

// Pixel widths of all columns: groups and blocks get gaps in the hex field,
// units and blocks in the character field, and the last column of each field
// is wide enough to leave a margin.
std::vector<int> ColumnWidths(const ColumnWidthInputs& in);

}  // namespace engine
