/*
 * Turns the facts about one cell into its colours: data cells by change, readability and
 * selection, unicode character cells by the pair of bytes they stand for, and gutter cells by
 * whether they mark the caret. Each function depends only on its arguments, and the resolved
 * colour table is only read.
 */
#include "engine/core/CellPaintRules.h"

#include "engine/core/HexGrid.h"

namespace engine {

CellColors DataCellColors(const DataCellFacts& f, const ResolvedColors& c) {
  using I = GridColors::Role;
  CellColors out;
  // Cells in the last hex column or last grid column fill with the plain background even in the
  // active field, and keep that fill when selected.
  const bool edge = f.lastHexCol || f.lastGridCol;
  out.fill = f.active && !edge ? c[I::ActiveFieldBackground] : c[I::Background];
  if (f.changed) {
    out.text = c[I::ChangedText];
    out.textBackground = c[I::ChangedBackground];
  } else if (f.unreadable) {
    out.text = kUnreadableText;
    out.textBackground = kUnreadableBackground;
  } else {
    out.textBackground = f.active ? c[I::ActiveFieldBackground] : c[I::Background];
    out.text = f.charField ? c.fontColor : (f.oddColumnGroup ? c[I::OddColumn] : c[I::EvenColumn]);
  }
  // A hidden selection still shows while the control has focus.
  if (f.selected && (!f.hideSelection || f.focused)) {
    out.text = Invert(out.text);
    out.textBackground = Invert(out.textBackground);
    // Gaps inside a selection are highlighted, the gap after it is not.
    if (!edge && !f.selectionUpperBound) out.fill = Invert(out.fill);
    if (!f.focused && f.graySelectionIfNotFocused) {
      out.text = Grey(out.text);
      out.textBackground = Grey(out.textBackground);
    }
  }
  return out;
}

UnicodeCell UnicodePairCell(const UnicodePairFacts& f) {
  // Byte 0x41 alone gives unit 0x0041; bytes 0x00 0x41 read big-endian give 0x0041 too.
  const char16_t unit = f.bigEndian && f.hasSecond ? static_cast<char16_t>(f.first << 8 | f.second)
                                                   : static_cast<char16_t>(f.second << 8 | f.first);
  const bool masked = unit < 256 && !HexGrid::IsDisplayable(unit);
  const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
  return {.shown = masked || surrogate ? f.maskChar : unit,
          .changed = f.firstChanged || (f.hasSecond && f.secondChanged)};
}

CellColors GutterCellColors(bool current, bool ruler, const ResolvedColors& c) {
  using I = GridColors::Role;
  if (current) {
    return {ruler ? c[I::OffsetBackGround] : c[I::CurrentOffsetBackground], c[I::CurrentOffset],
            c[I::CurrentOffsetBackground]};
  }
  return {c[I::OffsetBackGround], c[I::Offset], c[I::OffsetBackGround]};
}

}  // namespace engine
