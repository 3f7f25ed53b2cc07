#include "editor/core/ZeroMarker.h"

namespace editor {

ZeroMark ZeroMarkOf(const engine::HexGrid& grid, int col, int64_t row) {
  const engine::GridGeometry& geometry = grid.Geometry();
  // Only byte cells: the offset column, the ruler and the spacer columns are not bytes.
  if (row < engine::kFirstDataRow || !(geometry.IsHexCol(col) || geometry.IsCharCol(col))) return ZeroMark::None;
  const int64_t pos = grid.PositionAt(col, row);
  if (pos >= grid.DataSize() || grid.ReadByte(static_cast<int32_t>(pos)) != 0) return ZeroMark::None;
  return grid.IsSelected(pos) ? ZeroMark::Selected : ZeroMark::Zero;
}

}  // namespace editor
