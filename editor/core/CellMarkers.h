#pragma once

#include <cstdint>
#include <vector>

#include "editor/core/DateTimeScan.h"
#include "engine/core/HexGrid.h"

namespace editor {

// How one of the window's cell markers colours a cell of the grid.
enum class CellMark {
  None,      // not a byte cell, beyond the data, or not marked
  Marked,    // a marked byte
  Selected,  // a marked byte inside the selection
};

// "Mark Zeros": every zero byte.
CellMark ZeroMarkOf(const engine::HexGrid& grid, int col, int64_t row);
// The bytes of the date-time search's results, given in order of their offsets.
CellMark ResultMarkOf(const engine::HexGrid& grid, int col, int64_t row, const std::vector<SearchResult>& results);
// File compare: every byte that differs from the partner's byte at the same
// position; bytes beyond the end of either document are not marked.
CellMark CompareMarkOf(const engine::HexGrid& grid, const engine::HexGrid& partner, int col, int64_t row);

}  // namespace editor
