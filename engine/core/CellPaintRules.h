#pragma once

#include "engine/core/GridColors.h"

namespace engine {

// The thirteen colours resolved to RGB (system colours through the desktop palette).
struct ResolvedColors {
  Rgb value[GridColors::kCount] = {};
  Rgb fontColor = 0;  // the control's font colour: text of the character field
  Rgb operator[](GridColors::Role r) const { return value[GridColors::IndexOf(r)]; }
  Rgb& operator[](GridColors::Role r) { return value[GridColors::IndexOf(r)]; }
};

// What decides the colours of one data cell.
struct DataCellFacts {
  bool charField = false;
  bool active = false;           // the field holds the caret
  bool lastHexCol = false;
  bool lastGridCol = false;
  bool changed = false;          // a change mark on the byte (either byte of a unicode character)
  bool selected = false;
  bool selectionUpperBound = false;
  bool focused = true;
  bool hideSelection = false;
  bool graySelectionIfNotFocused = false;
  bool oddColumnGroup = true;    // the hex cell's column group is the 1st, 3rd, ...
};

struct CellColors {
  Rgb fill = 0;
  Rgb text = 0;
  Rgb textBackground = 0;
};

CellColors DataCellColors(const DataCellFacts& f, const ResolvedColors& c);
// Offset cells (current: the caret's row) and ruler cells (current: the
// caret's column; a ruler cell keeps the plain gutter fill).
CellColors GutterCellColors(bool current, bool ruler, const ResolvedColors& c);

}  // namespace engine
