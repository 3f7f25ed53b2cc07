#pragma once

#include <cstdint>

#include "engine/core/HexGrid.h"

namespace editor {

// How the "Mark Zeros" option colours a cell.
enum class ZeroMark {
  None,      // not a byte cell, beyond the data, or not zero
  Zero,      // a zero byte
  Selected,  // a zero byte inside the selection
};

ZeroMark ZeroMarkOf(const engine::HexGrid& grid, int col, int64_t row);

}  // namespace editor
