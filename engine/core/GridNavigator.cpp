/*
 * Turns keys, mouse events, the selecting timer and the wheel into caret moves and scrolling on a
 * HexGrid. Every caret change goes through the grid's MoveColRow with the event's modifiers, and
 * byte positions become cells through the grid's CellOf. A left press on a data cell sets
 * selecting_, which later moves and timer ticks need and a release clears. A press on the
 * selection instead records pendingClick_ with its point, which the release turns into a caret
 * move unless the pointer meanwhile reached another cell.
 */
#include "engine/core/GridNavigator.h"

#include <algorithm>

namespace engine {

namespace {

bool NoModifier(const InputState& m) { return !m.shift && !m.ctrl && !m.alt; }
bool OnlyCtrl(const InputState& m) { return m.ctrl && !m.shift && !m.alt; }
bool CtrlShift(const InputState& m) { return m.ctrl && m.shift && !m.alt; }

}  // namespace

void GridNavigator::MoveToPosition(int64_t pos, bool charField, const InputState& input) {
  const GridCell cell = grid_.CellOf(pos, charField);
  grid_.MoveColRow(cell.col, cell.row, input);
}

int64_t GridNavigator::Clamp(int64_t target) const {
  return target >= grid_.DataSize() ? grid_.LastCaretPosition() : target;
}

bool GridNavigator::KeyDown(NavKey key, const InputState& mods, int digit) {
  // A plain key other than Shift drops the selection outside insert mode before the caret moves.
  if (NoModifier(mods) && key != NavKey::Shift && !grid_.InsertMode()) grid_.ResetSelection(true);
  const int col = grid_.Col();
  const int64_t row = grid_.Row();
  const bool charField = grid_.Geometry().IsCharCol(col);
  const int64_t lastRow = grid_.RowCount() - 1;
  switch (key) {
    case NavKey::Left: Left(mods); return true;
    case NavKey::Right: Right(mods); return true;
    case NavKey::Up:
      // With Ctrl held, Up and Down move nothing but still count as handled.
      if (!mods.ctrl) grid_.MoveColRow(col, std::max<int64_t>(kFirstDataRow, row - 1), mods);
      return true;
    case NavKey::Down:
      if (!mods.ctrl) grid_.MoveColRow(col, std::min(lastRow, row + 1), mods);
      return true;
    case NavKey::PageUp: Page(false, mods); return true;
    case NavKey::PageDown: Page(true, mods); return true;
    case NavKey::Home:
      // Ctrl+Home also goes to the first data row; without Ctrl the caret stays in its row.
      grid_.MoveColRow(charField ? grid_.Geometry().FirstCharCol() : kFirstHexCol, mods.ctrl ? kFirstDataRow : row, mods);
      return true;
    case NavKey::End:
      if (mods.ctrl) {
        MoveToPosition(grid_.LastCaretPosition(), charField, mods);
      } else {
        // The first byte of the next row minus one is the last byte of this row: at 16 bytes a
        // row, row 3 gives 32 - 1 = 31, or the last caret position if the data ends sooner.
        const int64_t last = Clamp(grid_.PositionAt(kFirstHexCol, row + 1) - 1);
        GridCell cell = grid_.CellOf(last, charField);
        // In the hex field the caret lands on the low-nibble column of that byte.
        if (!charField) ++cell.col;
        grid_.MoveColRow(cell.col, cell.row, mods);
      }
      return true;
    case NavKey::Tab:
      if (!mods.ctrl && !mods.alt) SwitchField(mods);
      return true;
    case NavKey::T:
      // Ctrl+T does the same as Tab; T with other modifiers is not a navigation key.
      if (OnlyCtrl(mods)) SwitchField(mods);
      return OnlyCtrl(mods);
    case NavKey::A:
      if (OnlyCtrl(mods)) grid_.SelectAll();
      return OnlyCtrl(mods);
    case NavKey::Shift:
      if (!mods.alt) grid_.SetShiftSelecting(true);
      return true;
    case NavKey::Insert:
      grid_.SetInsertMode(!grid_.InsertMode());
      return true;
    case NavKey::Digit:
      // Ctrl+Shift+digit toggles a bookmark at the caret's byte, Ctrl+digit jumps to one; Alt or a
      // missing Ctrl leaves the key unhandled.
      if (digit < 0 || digit > 9 || !mods.ctrl || mods.alt) return false;
      if (mods.shift) {
        grid_.ToggleBookmark(digit, grid_.PositionAt(col, row), charField);
      } else {
        grid_.GotoBookmark(digit);
      }
      return true;
    case NavKey::None: return false;
  }
  return false;
}

void GridNavigator::Left(const InputState& mods) {
  const int col = grid_.Col();
  const int64_t row = grid_.Row();
  if (mods.ctrl) {
    // Ctrl+Left goes to the first hex column of the row.
    grid_.MoveColRow(kFirstHexCol, row, mods);
    return;
  }
  const bool charField = grid_.Geometry().IsCharCol(col);
  const int64_t pos = grid_.PositionAt(col, row);
  const int u = grid_.BytesPerUnit();
  // The step is a whole unit while shift-selecting or in the character field of unicode mode,
  // otherwise one byte.
  const bool byUnit = grid_.ShiftSelecting() || (grid_.UnicodeChars() && charField);
  const int64_t target = byUnit ? pos - u : pos - 1;
  if (charField) {
    // The character field only has to stop at position 0.
    MoveToPosition(std::max<int64_t>(0, target), true, mods);
  } else if (grid_.ShiftSelecting()) {
    MoveToPosition(AlignDown(target, u), false, mods);
  } else if ((col - kFirstHexCol) % 2 == 1) {
    // From a low nibble the caret moves to the high nibble of the same byte.
    grid_.MoveColRow(col - 1, row, mods);
  } else if (pos > 0) {
    const GridCell cell = grid_.CellOf(pos - 1, false);
    // From a high nibble it moves to the low nibble of the previous byte, which CellOf may place
    // at the end of the row above; at position 0 nothing happens.
    grid_.MoveColRow(cell.col + 1, cell.row, mods);
  }
}

void GridNavigator::Right(const InputState& mods) {
  const int col = grid_.Col();
  const int64_t row = grid_.Row();
  if (mods.ctrl) {
    grid_.MoveColRow(grid_.Geometry().LastCol(), row, mods);
    return;
  }
  const bool charField = grid_.Geometry().IsCharCol(col);
  const int64_t pos = grid_.PositionAt(col, row);
  const int u = grid_.BytesPerUnit();
  const int64_t size = grid_.DataSize();
  const bool byUnit = grid_.ShiftSelecting() || (grid_.UnicodeChars() && charField);
  const int64_t target = byUnit ? pos + u : pos + 1;
  if (charField) {
    MoveToPosition(Clamp(target), true, mods);
  } else if (grid_.ShiftSelecting()) {
    MoveToPosition(Clamp(AlignDown(target, u)), false, mods);
  } else if ((col - kFirstHexCol) % 2 == 0) {
    // From a high nibble it goes to the low nibble, except on the caret gap after the last byte.
    if (pos != size) grid_.MoveColRow(col + 1, row, mods);
  } else if (pos + 1 < size || (grid_.InsertMode() && pos + 1 == size)) {
    MoveToPosition(pos + 1, false, mods);
  }
}

void GridNavigator::Page(bool down, const InputState& mods) {
  const bool ctrl = mods.ctrl;
  const int col = grid_.Col();
  const int64_t row = grid_.Row();
  const int64_t visible = grid_.VisibleRowCount();
  const int64_t top = grid_.TopRow();
  const int64_t lastRow = grid_.RowCount() - 1;
  if (ctrl) {
    // Ctrl moves the caret to the top or bottom visible row without scrolling.
    grid_.MoveColRow(col, down ? std::min(lastRow, top + visible - 1) : top, mods);
    return;
  }
  if (down) {
    const int64_t target = std::min(lastRow, row + visible - 1);
    // Scrolls by one page less one row, but never past the last full page: with 20 rows visible
    // and the top at 2, the top becomes 21 and row 10 becomes 29.
    grid_.SetTopRow(std::min(std::max<int64_t>(kFirstDataRow, grid_.RowCount() - visible), top + visible - 1));
    grid_.MoveColRow(col, target, mods);
  } else {
    // Upward, both caret and top row stop at the first data row.
    const int64_t target = std::max<int64_t>(kFirstDataRow, row - visible + 1);
    grid_.SetTopRow(std::max<int64_t>(kFirstDataRow, top - visible + 1));
    grid_.MoveColRow(col, target, mods);
  }
}

void GridNavigator::SwitchField(const InputState& mods) {
  // The caret keeps its row and moves to the column of the same byte in the other field.
  grid_.MoveColRow(std::max(kFirstHexCol, grid_.OtherFieldColumn(grid_.Col())), grid_.Row(), mods);
}

// --- mouse ---

bool GridNavigator::SnappedCell(int x, int y, GridCell& cell) const {
  // Outside insert mode, and on the fixed area, the cell is the one under the pointer.
  const GridViewport& view = grid_.Viewport();
  if (!view.MouseCoord(x, y, cell)) return false;
  if (!grid_.InsertMode() || cell.col < kFirstHexCol || cell.row < kFirstDataRow) return true;
  const GridGeometry& g = grid_.Geometry();
  const int into = x - view.CellRect(cell.col, cell.row).left;
  const int half = grid_.CharWidth() / 2;
  // A pointer in the right half of a cell counts as the gap after it: with characters 8 pixels
  // wide, 4 pixels into a cell already means the next column.
  if (cell.col != g.LastHexCol() && cell.col != g.LastCol()) {
    if (into >= half) ++cell.col;
  } else if (into > half && cell.row + 1 < grid_.RowCount()) {
    cell = {g.IsCharCol(cell.col) ? g.FirstCharCol() : kFirstHexCol, cell.row + 1};
  }
  return true;
}

bool GridNavigator::OnSelection(int x, int y) const {
  GridCell cell;
  if (grid_.SelCount() == 0 || !grid_.Viewport().MouseCoord(x, y, cell)) return false;
  // The separator column and the fixed area never count as selection.
  if (cell.col < kFirstHexCol || cell.row < kFirstDataRow || cell.col == grid_.Geometry().SeparatorCol()) return false;
  return grid_.IsSelected(grid_.PositionAt(cell.col, cell.row));
}

PressResult GridNavigator::MousePress(int x, int y, const InputState& input, bool doubleClick) {
  const bool leftButton = input.leftButton;
  // Shift+click extends the selection from its anchor (or the caret), as in every editor.
  const bool extend = leftButton && input.shift && !doubleClick;
  // Set before anything else, so that the MoveColRow below extends the selection when Shift is
  // held.
  grid_.SetShiftSelecting(extend);
  pendingClick_ = false;
  PressResult result;
  GridCell cell;
  // Only the left button snaps to caret gaps; other buttons take the raw cell.
  const bool onCell = leftButton ? SnappedCell(x, y, cell) : grid_.Viewport().MouseCoord(x, y, cell);
  if (!onCell) return result;
  const bool fixedArea = cell.col < kFirstHexCol || cell.row < kFirstDataRow;
  // With Shift held the press always extends instead, even over the selection.
  result.onSelection = !fixedArea && !extend && OnSelection(x, y);
  if (result.onSelection || fixedArea) {
    if (result.onSelection && leftButton) {
      // The caret stays put for now; the release decides whether this was a click.
      pendingClick_ = true;
      pressX_ = x;
      pressY_ = y;
    }
    return result;
  }
  // Other buttons outside the selection do nothing and report gridHandled false.
  if (!leftButton) return result;
  result.gridHandled = true;
  grid_.MoveColRow(cell.col, cell.row, input);
  // A plain press drops the old selection once the caret is at the new cell.
  if (!extend) grid_.ResetSelection(true);
  // Dragging from here extends a selection anchored at the caret.
  if (!doubleClick) grid_.SetShiftSelecting(true);
  selecting_ = true;
  return result;
}

void GridNavigator::MouseMove(int x, int y, const InputState& input) {
  if (pendingClick_) {
    GridCell pressed, now;
    const GridViewport& view = grid_.Viewport();
    // A move to another cell makes the press a potential drag rather than a click.
    if (!view.MouseCoord(pressX_, pressY_, pressed) || !view.MouseCoord(x, y, now) || !(pressed == now)) {
      pendingClick_ = false;
    }
  }
  // Dragging needs a press that started selecting and the left button still down.
  if (!selecting_ || !input.leftButton) return;
  GridCell cell;
  // A pointer over the fixed area leaves the caret where it is.
  if (SnappedCell(x, y, cell) && cell.col >= kFirstHexCol && cell.row >= kFirstDataRow) {
    grid_.MoveColRow(cell.col, cell.row, input);
  }
}

void GridNavigator::MouseRelease(int x, int y, const InputState& input) {
  selecting_ = false;
  // Still pending means the pointer stayed in the pressed cell: a plain click on the selection,
  // which drops it and places the caret at the release point.
  if (!pendingClick_) return;
  pendingClick_ = false;
  grid_.ResetSelection(true);
  GridCell cell;
  if (SnappedCell(x, y, cell)) grid_.MoveColRow(cell.col, cell.row, input);
}

void GridNavigator::SelectByteAt(int x, int y) {
  selecting_ = false;
  pendingClick_ = false;
  GridCell cell;
  // Both flags are cleared first, so the release after the double-click does nothing.
  if (!SnappedCell(x, y, cell) || cell.col < kFirstHexCol || cell.row < kFirstDataRow) return;
  const int64_t p = grid_.PositionAt(cell.col, cell.row);
  // The caret gap after the last byte has no byte, so nothing is selected there.
  if (p < grid_.DataSize()) grid_.SetSelection(p, p);
}

bool GridNavigator::SelectingTimer(int x, int y, const InputState& input) {
  if (!selecting_) return false;
  const GridViewport& view = grid_.Viewport();
  const int64_t top = grid_.TopRow();
  const int left = grid_.LeftCol();
  // Scrolls one row and one column a tick toward the side the pointer has left the data area on.
  if (y < view.FixedHeight()) {
    grid_.SetTopRow(top - 1);
  } else if (y >= view.ClientHeight()) {
    grid_.SetTopRow(top + 1);
  }
  if (x < view.FixedWidth()) {
    grid_.SetLeftCol(left - 1);
  } else if (x >= view.ClientWidth()) {
    grid_.SetLeftCol(left + 1);
  }
  // Nothing scrolled, because the pointer is inside or the grid is at its limit: the caret stays.
  if (grid_.TopRow() == top && grid_.LeftCol() == left) return false;
  // Carry the caret (and the selection) to the edge that was scrolled to.
  const int64_t row = y < view.FixedHeight() ? grid_.TopRow()
                      : y >= view.ClientHeight()
                          ? std::min(grid_.RowCount() - 1, grid_.TopRow() + view.VisibleRowCount() - 1)
                          : std::max(grid_.TopRow(), view.TopRow() + (y - view.FixedHeight()) / view.DataRowHeight());
  // Left and right of the data area the caret takes the edge column; inside, the column under the
  // pointer, with y lifted to the first data row so a pointer above the data still finds one.
  int col = grid_.Col();
  GridCell under;
  if (x < view.FixedWidth()) {
    col = grid_.LeftCol();
  } else if (x >= view.ClientWidth()) {
    col = view.LastPartlyVisibleCol();
  } else if (SnappedCell(x, std::max(y, view.FixedHeight()), under) && under.col >= kFirstHexCol) {
    col = under.col;
  }
  grid_.MoveColRow(col, std::min(row, grid_.RowCount() - 1), input);
  return true;
}

bool GridNavigator::ArrowCursorAt(int x, int y, const InputState& mods) const {
  if (mods.shift || mods.ctrl || mods.alt || mods.leftButton) return false;
  GridCell cell;
  if (!grid_.Viewport().MouseCoord(x, y, cell)) return false;
  // Over a data cell outside the selection the text cursor stays.
  return cell.col < kFirstHexCol || cell.row < kFirstDataRow || OnSelection(x, y);
}

// --- wheel ---

bool GridNavigator::Wheel(int notches, const InputState& mods) {
  // Zero notches still count as handled.
  if (notches == 0) return true;
  const bool down = notches < 0;
  const int count = notches < 0 ? -notches : notches;
  // Plain wheel scrolls a page per notch, with the same limits as Page Up and Page Down.
  if (NoModifier(mods)) {
    for (int i = 0; i < count; ++i) {
      const int64_t visible = grid_.VisibleRowCount();
      const int64_t top = grid_.TopRow();
      grid_.SetTopRow(down ? std::min(std::max<int64_t>(kFirstDataRow, grid_.RowCount() - visible), top + visible - 1)
                           : std::max<int64_t>(kFirstDataRow, top - visible + 1));
    }
    return true;
  }
  if (grid_.ZoomOnWheel() && OnlyCtrl(mods)) {
    // Unicode mode needs an even row length, so it steps by two.
    const int step = grid_.UnicodeChars() ? 2 : 1;
    const int minimum = step;
    for (int i = 0; i < count; ++i) {
      const int bpr = grid_.BytesPerRow();
      // Bytes per row stays between step and 256; at the lower limit each further notch down
      // scrolls one row.
      if (down && bpr - step >= minimum) {
        grid_.SetBytesPerRow(bpr - step);
      } else if (!down && bpr + step <= 256) {
        grid_.SetBytesPerRow(bpr + step);
      } else if (down) {
        grid_.SetTopRow(grid_.TopRow() + 1);  // the default handling: one row per notch
      }
    }
    return true;
  }
  // Other modifiers, and Ctrl when zooming is off, scroll one row per notch: three notches up move
  // the top row up by three.
  if (grid_.ZoomOnWheel() && CtrlShift(mods)) return false;
  grid_.SetTopRow(grid_.TopRow() + (down ? count : -count));
  return true;
}

}  // namespace engine
