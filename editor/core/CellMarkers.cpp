#include "editor/core/CellMarkers.h"

#include <algorithm>
#include <optional>

namespace editor {

namespace {

// The byte a cell shows; nothing for the offset column, the ruler, the
// spacer columns and cells beyond the data.
std::optional<int64_t> BytePosition(const engine::HexGrid& grid, int col, int64_t row) {
  const engine::GridGeometry& geometry = grid.Geometry();
  if (row < engine::kFirstDataRow || !(geometry.IsHexCol(col) || geometry.IsCharCol(col))) return std::nullopt;
  const int64_t pos = grid.PositionAt(col, row);
  if (pos < 0 || pos >= grid.DataSize()) return std::nullopt;
  return pos;
}

CellMark MarkAt(const engine::HexGrid& grid, int64_t pos) {
  return grid.IsSelected(pos) ? CellMark::Selected : CellMark::Marked;
}

}  // namespace

CellMark ZeroMarkOf(const engine::HexGrid& grid, int col, int64_t row) {
  const auto pos = BytePosition(grid, col, row);
  if (!pos || grid.ReadByte(*pos) != 0) return CellMark::None;
  return MarkAt(grid, *pos);
}

CellMark ResultMarkOf(const engine::HexGrid& grid, int col, int64_t row, const std::vector<SearchResult>& results) {
  const auto pos = BytePosition(grid, col, row);
  if (!pos) return CellMark::None;
  // No result is longer than 8 bytes: only those starting up to 7 bytes before can cover the byte.
  auto it = std::lower_bound(results.begin(), results.end(), *pos - 7,
                             [](const SearchResult& r, int64_t offset) { return r.offset < offset; });
  for (; it != results.end() && it->offset <= *pos; ++it) {
    if (*pos < it->offset + it->length) return MarkAt(grid, *pos);
  }
  return CellMark::None;
}

CellMark CompareMarkOf(const engine::HexGrid& grid, const engine::HexGrid& partner, int col, int64_t row) {
  const auto pos = BytePosition(grid, col, row);
  if (!pos || *pos >= partner.DataSize()) return CellMark::None;
  const auto p = *pos;
  if (grid.ReadByte(p) == partner.ReadByte(p)) return CellMark::None;
  return MarkAt(grid, *pos);
}

}  // namespace editor
