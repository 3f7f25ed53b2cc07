#pragma once

#include <cstdint>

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
  bool active = false;  // the field holds the caret
  bool lastHexCol = false;
  bool lastGridCol = false;
  bool changed = false;     // a change mark on the byte (either byte of a unicode character)
  bool unreadable = false;  // the byte lies in a sector of a disk that could not be read
  bool selected = false;
  bool selectionUpperBound = false;
  bool focused = true;
  bool hideSelection = false;
  bool graySelectionIfNotFocused = false;
  bool oddColumnGroup = true;  // the hex cell's column group is the 1st, 3rd, ...
};

struct CellColors {
  Rgb fill = 0;
  Rgb text = 0;
  Rgb textBackground = 0;
};

// Unreadable cells show this text in dark red on grey, whatever the colour scheme.
inline constexpr Rgb kUnreadableText = 0xB00000;
inline constexpr Rgb kUnreadableBackground = 0xD0D0D0;
inline constexpr char16_t kUnreadableChar = u'?';

CellColors DataCellColors(const DataCellFacts& f, const ResolvedColors& c);

// A character cell in unicode mode stands for the byte at its position and
// the next one; the last byte of an odd-sized document stands alone.
struct UnicodePairFacts {
  uint8_t first = 0;
  uint8_t second = 0;
  bool hasSecond = false;
  bool bigEndian = false;
  bool firstChanged = false;
  bool secondChanged = false;
  char16_t maskChar = u'.';
};

struct UnicodeCell {
  char16_t shown = 0;    // the 16-bit unit, or the mask character
  bool changed = false;  // either byte carries a change mark
};

// The one rule for painting and printing: a lone byte is read little-endian;
// control codes and surrogates (which cannot be shown alone) show the mask.
UnicodeCell UnicodePairCell(const UnicodePairFacts& f);
// Offset cells (current: the caret's row) and ruler cells (current: the
// caret's column; a ruler cell keeps the plain gutter fill).
CellColors GutterCellColors(bool current, bool ruler, const ResolvedColors& c);

}  // namespace engine
