/*
 * Implements the grid model on top of DocumentBuffer: it maps byte positions to cells and keeps
 * the current cell (col_, row_), the selection, the bookmarks, and the column widths and ruler
 * derived from the layout properties. Every move goes through MoveColRow, which checks bounds and
 * hands over to AdmitCell; AdmitCell applies the admission rules, repaints, updates the selection,
 * sets the current cell (scrolling it into view) and updates the caret. Layout setters follow one
 * order: validate, update the offset format's units, rebuild the ruler, lay out rows or adjust
 * metrics, then repaint. Selection signals are coalesced per burst. Repaint, scroll and caret news
 * leave through virtual hooks whose defaults do nothing or repaint everything.
 */
#include "engine/core/HexGrid.h"

#include <algorithm>

#include "engine/core/EngineErrors.h"
#include "engine/core/LayoutRules.h"

namespace engine {

namespace {

// Characters, not bytes, of a UTF-8 text: the gutter reserves room per character.
int64_t CharacterCount(const std::string& text) {
  // Counts each byte whose top two bits are not 10, the UTF-8 continuation pattern, so the two
  // bytes 0xC3 0xA9 count once.
  return std::count_if(text.begin(), text.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; });
}

// Sets a flag for the length of a scope and clears it on exit, even on a throw; it guards reentry
// through admitting_ and offsetEventRunning_. The destructor writes false rather than the earlier
// value, so it is only used where the flag was just tested false.
class Guard {
 public:
  explicit Guard(bool& flag) : flag_(flag) { flag_ = true; }
  ~Guard() { flag_ = false; }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// The offset format is parsed and the row count set before AdjustMetrics, because it formats the
// offset of the last row and reads RowCount to size the gutter.
HexGrid::HexGrid() {
  offsetFormatText_ = "-!10:0x|";
  offsetFormat_ = OffsetFormat::Parse(offsetFormatText_, bytesPerRow_, bytesPerColumn_, RulerUnit());
  colors_.OnChange = [this](GridColors::Role) { Invalidate(); };
  RebuildRuler();
  viewport_.SetRowCount(GridGeometry::RowCount(DataSize(), bytesPerRow_, InsertMode()));
  AdjustMetrics();
}

// --- mapping ---

// --- current cell and admission ---

bool HexGrid::MoveColRow(int col, int64_t row, const InputState& input) {
  // Fixed rows and columns are refused here with no change of state.
  if (col < kFixedCols || col >= ColCount() || row < kFixedRows || row >= RowCount()) return false;
  return AdmitCell(col, row, input);
}

bool HexGrid::AdmitCell(int col, int64_t row, const InputState& input) {
  const int oldCol = col_;
  const int64_t oldRow = row_;
  const int64_t size = DataSize();
  if (size == 0) {
    const bool admitted = row == kFirstDataRow && (col == kFirstHexCol || col == geometry_.FirstCharCol());
    if (admitted) {
      RepaintMove(oldCol, oldRow, col, row);
      SetCurrentCell(col, row);
      UpdateCaret();
    }
    return admitted;
  }
  // A redirected move calls MoveColRow again while admitting_ is still set, so the nested call
  // skips these rules and its cell is taken directly.
  if (!admitting_) {
    Guard guard(admitting_);
    if (!input.shift && !input.leftButton) ResetSelection(true);
    const int64_t p = PositionAt(col, row);
    if (p >= size) {
      // In insert mode the caret may stand one past the last byte, but only on a character column
      // or a high-nibble hex column (an even offset from kFirstHexCol).
      const bool behindLast =
          InsertMode() && p == size && (geometry_.IsCharCol(col) || (col - kFirstHexCol) % 2 == 0);
      if (!behindLast) {
        // The redirect keeps the field of the old column and reports false for the cell that was
        // asked for.
        const GridCell last = CellOf(LastCaretPosition(), geometry_.IsCharCol(oldCol));
        MoveColRow(last.col, last.row, input);
        return false;
      }
    }
    // The separator column never becomes current; with the left button held the caret goes to the
    // row's last hex column, otherwise the move just fails.
    if (col == geometry_.SeparatorCol()) {
      if (input.leftButton) MoveColRow(geometry_.LastHexCol(), row, input);
      return false;
    }
  }
  RepaintMove(oldCol, oldRow, col, row);
  if (selection_.shiftSelecting) {
    // Runs before SetCurrentCell, so col_ and row_ still name the old cell, which becomes the
    // anchor when none is set.
    ExtendSelectionTo(col, row);
  } else {
    ResetSelection(true);
  }
  SetCurrentCell(col, row);
  UpdateCaret();
  SelectionChanged();
  return true;
}

void HexGrid::RepaintMove(int oldCol, int64_t oldRow, int newCol, int64_t newRow) {
  if (oldCol == newCol && oldRow == newRow) return;
  // Whole rows cover both cells, their partners in the other field and the offset cells.
  InvalidateRows(oldRow, oldRow);
  InvalidateRows(newRow, newRow);
  if (showRuler_ && oldCol != newCol) InvalidateCells(0, 0, ColCount() - 1, 0);
}

// In overwrite mode the selection runs inclusively from the unit-aligned anchor to the target
// byte.
void HexGrid::ExtendSelectionTo(int col, int64_t row) {
  const int64_t d = PositionAt(col, row);
  const int64_t o = PositionAt(col_, row_);
  if (selection_.anchor == -1) selection_.anchor = o;
  const int u = bytesPerUnit_;
  if (!InsertMode()) {
    selection_.anchor = AlignToUnits(selection_.anchor, d, u, DataSize()).first;
    SetSelection(selection_.anchor, d);
    return;
  }
  // In insert mode the caret lies between bytes: the selection ends before it.
  const int64_t a = AlignDown(selection_.anchor, u);
  const int64_t dd = AlignDown(d, u);
  // ResetSelection also clears the anchor and shiftSelecting, so both are restored to keep
  // extending from the same point.
  if (a == dd) {
    ResetSelection(true);
    selection_.anchor = dd;
    selection_.shiftSelecting = true;
  } else {
    selection_.anchor = a;
    // The caret byte is left out. With unit 1: anchor 4, caret 8 selects 4..7; anchor 8, caret 4
    // selects 7..4.
    if (dd < a) {
      SetSelection(a - u, dd);
    } else {
      SetSelection(a, dd - u);
    }
  }
}

// Does not check bounds or update the caret; callers clamp the cell and call UpdateCaret. Scroll
// events fire only when the viewport really scrolls.
void HexGrid::SetCurrentCell(int col, int64_t row) {
  col_ = col;
  row_ = row;
  if (viewport_.ScrollIntoView(col, row)) {
    ScrollChanged();
    if (OnTopLeftChanged) OnTopLeftChanged();
    Invalidate();
  }
}

void HexGrid::SetTopRow(int64_t row) {
  // The viewport reports false when the row is unchanged, so no events fire then.
  if (!viewport_.SetTopRow(row)) return;
  ScrollChanged();
  if (OnTopLeftChanged) OnTopLeftChanged();
  Invalidate();
  UpdateCaret();
}

void HexGrid::SetLeftCol(int col) {
  if (!viewport_.SetLeftCol(col)) return;
  ScrollChanged();
  if (OnTopLeftChanged) OnTopLeftChanged();
  Invalidate();
  UpdateCaret();
}

void HexGrid::UpdateCaret() {
  const bool charField = geometry_.IsCharCol(col_);
  // The whole grid repaints only when the caret crosses into the other field; CaretChanged fires
  // on every call.
  if (charField != activeFieldIsChar_) {
    activeFieldIsChar_ = charField;
    Invalidate();
  }
  CaretChanged();
}

// --- caret, fields, selection ---

int64_t HexGrid::LastCaretPosition() const {
  // With 10 bytes: 10 in insert mode, 9 otherwise; an empty document in overwrite mode gives -1,
  // so callers guard with max(0, ...).
  return InsertMode() ? DataSize() : DataSize() - 1;
}

int64_t HexGrid::CaretPosition() const {
  const int64_t pos = PositionAt(col_, row_);
  // A caret behind the last byte reports the last byte: with 10 bytes, position 10 gives 9; an
  // empty document gives 0.
  return std::clamp<int64_t>(pos, 0, std::max<int64_t>(0, DataSize() - 1));
}

bool HexGrid::InCharField() const {
  return DataSize() != 0 && geometry_.IsCharCol(col_);
}

void HexGrid::SetInCharField(bool value) {
  if (DataSize() == 0 || value == InCharField()) return;
  // Goes through the admission rules with no keys held, so any selection is dropped.
  MoveColRow(OtherFieldColumn(col_), row_);
}

int64_t HexGrid::SelStart() const {
  if (selection_.Empty()) return PositionAt(col_, row_);
  return selection_.startRaw;
}

int64_t HexGrid::SelEnd() const {
  if (selection_.Empty()) return SelStart();
  return selection_.OtherEnd();
}

void HexGrid::SetSelStart(int64_t pos) {
  // Valid range is 0..DataSize()-1; in an empty document every value throws.
  if (pos < 0 || pos > DataSize() - 1) throw EMPDatavisor("Invalid selection start");
  ResetSelection(true);
  const GridCell cell = CellOf(pos, geometry_.IsCharCol(col_));
  MoveColRow(cell.col, cell.row);
}

void HexGrid::SetSelEnd(int64_t pos) {
  // -1 only clears the selection and still signals a change.
  if (pos < -1 || pos > DataSize() - 1) throw EMPDatavisor("Invalid selection end");
  ResetSelection(true);
  if (pos >= 0) {
    SetSelection(CaretPosition(), pos);
  } else {
    SelectionChanged();
  }
}

// The ends may come in either order; startRaw keeps the aligned first end, which SelStart reports.
// With 10 bytes, an end of 15 is clamped to 9.
void HexGrid::SetSelection(int64_t a, int64_t b) {
  const SelectionState before = selection_;
  const int64_t size = DataSize();
  if (size == 0) {
    // Nothing can be selected in an empty document.
    selection_.Clear();
  } else {
    const AlignedRange r = AlignToUnits(a, b, bytesPerUnit_, size);
    const auto clamp = [size](int64_t v) { return std::clamp<int64_t>(v, -1, size - 1); };
    selection_.startRaw = clamp(r.first);
    selection_.low = clamp(std::min(r.first, r.second));
    selection_.high = clamp(std::max(r.first, r.second));
  }
  RepaintSelectionChange(before);
  SelectionChanged();
}

// When both states are non-empty only the rows between the old and new ends repaint: with 16 bytes
// per row and high moving from 20 to 40, rows kFirstDataRow+1 to kFirstDataRow+2.
void HexGrid::RepaintSelectionChange(const SelectionState& before) {
  const auto rowOf = [this](int64_t pos) { return pos / bytesPerRow_ + kFirstDataRow; };
  const SelectionState& after = selection_;
  if (before.Empty() && after.Empty()) return;
  if (before.Empty() || after.Empty()) {
    const SelectionState& s = before.Empty() ? after : before;
    InvalidateRows(rowOf(s.low), rowOf(s.high));
    return;
  }
  if (before.low != after.low) {
    InvalidateRows(rowOf(std::min(before.low, after.low)), rowOf(std::max(before.low, after.low)));
  }
  if (before.high != after.high) {
    InvalidateRows(rowOf(std::min(before.high, after.high)), rowOf(std::max(before.high, after.high)));
  }
}

// Callers pass false when a full repaint or a new layout follows anyway.
void HexGrid::ResetSelection(bool repaint) {
  const SelectionState before = selection_;
  selection_.shiftSelecting = false;
  selection_.Clear();
  selection_.anchor = -1;
  if (repaint && !before.Empty()) RepaintSelectionChange(before);
}

void HexGrid::SelectAll() {
  if (DataSize() == 0) return;
  // The caret moves first, because a move without Shift drops the selection; the selection is set
  // afterwards.
  const GridCell last = CellOf(LastCaretPosition(), geometry_.IsCharCol(col_));
  MoveColRow(last.col, last.row);
  SetSelection(0, DataSize() - 1);
}

// Origin 0 counts from the start, 1 from the caret, 2 from the last byte: with 100 bytes Seek(-10,
// 2) gives 89. Other origins keep the caret position. Results are clamped; an empty document
// returns -1 without moving.
int64_t HexGrid::Seek(int64_t offset, int origin) {
  const int64_t size = DataSize();
  if (size == 0) return -1;
  int64_t target;
  switch (origin) {
    case 0: target = offset; break;
    case 1: target = offset + CaretPosition(); break;
    case 2: target = offset + size - 1; break;
    default: target = CaretPosition(); break;
  }
  target = std::clamp<int64_t>(target, 0, size - 1);
  SetSelStart(target);
  return target;
}

// --- bookmarks ---

void HexGrid::ToggleBookmark(int index, int64_t pos, bool inCharField) {
  bookmarks_.Toggle(index, pos, inCharField);
  Invalidate();
  BookmarkChanged();
}

bool HexGrid::GotoBookmark(int index) {
  // The selection is reset only after the index and slot are checked, so a jump to a stale
  // bookmark still drops it.
  if (!BookmarkSlots::ValidIndex(index) || !bookmarks_[index].IsSet()) return false;
  ResetSelection(true);
  const Bookmark mark = bookmarks_[index];
  // A bookmark left behind the data is cleared rather than followed, except at DataSize in insert
  // mode.
  if (mark.position >= DataSize() && !(InsertMode() && mark.position == DataSize())) {
    bookmarks_.Unset(index);
    return false;
  }
  const GridCell cell = CellOf(mark.position, mark.inCharField);
  MoveColRow(cell.col, cell.row);
  return true;
}

void HexGrid::AdjustBookmarks(int64_t from, int64_t delta) {
  // Adjust reports whether any bookmark changed; nothing repaints or fires otherwise.
  if (!bookmarks_.Adjust(from, delta, DataSize())) return;
  Invalidate();
  BookmarkChanged();
}

void HexGrid::BookmarkChanged() {
  if (OnBookmarkChanged) OnBookmarkChanged();
}

// --- the coalesced selection-changed event ---

void HexGrid::SelectionChanged() {
  // Only the first signal of a burst posts; later ones just count until DeliverSelectionChanged
  // runs.
  if (selectionSignals_++ == 0) PostSelectionChanged();
}

void HexGrid::DeliverSelectionChanged() {
  // Reset first: changes made by the handler start a new burst.
  selectionSignals_ = 0;
  if (OnSelectionChanged) OnSelectionChanged();
}

// --- document hooks ---

void HexGrid::RowsLaidOut() {
  geometry_ = GridGeometry(bytesPerRow_, unicodeChars_);
  viewport_.SetRowCount(GridGeometry::RowCount(DataSize(), bytesPerRow_, InsertMode()));
  // The caret is clamped into the new grid only; whether it lies past the data is left to the
  // callers.
  col_ = std::clamp(col_, kFirstHexCol, ColCount() - 1);
  row_ = std::clamp(row_, kFirstDataRow, RowCount() - 1);
  AdjustMetrics();
}

void HexGrid::MoveCaretToStart() {
  // A new or reloaded document keeps nothing of the previous selection.
  ResetSelection(false);
  SetCurrentCell(kFirstHexCol, kFirstDataRow);
  UpdateCaret();
  Invalidate();
}

void HexGrid::PlaceCaretAfterRemoval(int64_t row, int col) {
  const bool charField = geometry_.IsCharCol(col_);
  const int64_t size = DataSize();
  GridCell cell{col, row};
  if (size == 0) {
    cell = CellOf(0, charField);
  } else if (col >= 0 && PositionAt(col, row) >= size) {
    cell = CellOf(LastCaretPosition(), charField);
  } else if (col < 0) {
    return;
  }
  // Rows are laid out after this, so the cell is taken as is.
  col_ = cell.col;
  row_ = cell.row;
  UpdateCaret();
}

void HexGrid::ClearSelectionSilently() { ResetSelection(false); }

void HexGrid::OtherViewReplaced(int64_t pos, int64_t oldCount, int64_t newCount) {
  if (oldCount != newCount) {
    // Bookmarks stay on the bytes they mark; a selection over the moved bytes goes.
    if (bookmarks_.Adjust(pos + oldCount, newCount - oldCount, DataSize())) BookmarkChanged();
    if (selection_.Count() > 0 && selection_.high >= pos) ResetSelection(false);
    LayoutRows();
    // max keeps an empty overwrite-mode document at position 0 instead of -1.
    const int64_t last = std::max<int64_t>(0, LastCaretPosition());
    if (PositionAt(col_, row_) > last) {
      const GridCell cell = CellOf(last, geometry_.IsCharCol(col_));
      SetCurrentCell(cell.col, cell.row);
      UpdateCaret();
    }
  }
  Invalidate();
  Changed();
}

void HexGrid::InsertModeChanged() {
  // Taken before the layout: dropping the row behind a full last row would
  // otherwise pull the caret up onto the first byte of the row above.
  const bool behindLast = PositionAt(col_, row_) >= DataSize();
  LayoutRows();
  // Leaving insert mode, the caret may not stay behind the last byte.
  if (!InsertMode() && DataSize() > 0 && behindLast) {
    const GridCell cell = CellOf(DataSize() - 1, geometry_.IsCharCol(col_));
    SetCurrentCell(cell.col, cell.row);
  }
  UpdateCaret();
  Invalidate();
}

// --- layout properties ---

void HexGrid::FollowLayoutUnits() {
  // Keeps the parsed offset format in step with the row, column and ruler units; every layout
  // setter calls it before RebuildRuler.
  offsetFormat_.UpdateUnit(bytesPerRow_, bytesPerColumn_, RulerUnit());
}

void HexGrid::SetBytesPerRow(int value) {
  // The check runs first, so an invalid value throws before anything changes.
  CheckBytesPerRow(value, unicodeChars_);
  if (value == bytesPerRow_) return;
  // The caret's byte, field and nibble are read before the geometry changes, since afterwards the
  // same cell maps to another byte.
  const int64_t pos = PositionAt(col_, row_);
  const bool charField = geometry_.IsCharCol(col_);
  const bool lowNibble = !charField && (col_ - kFirstHexCol) % 2 == 1;
  const SelectionState kept = selection_;
  bytesPerRow_ = value;
  FollowLayoutUnits();
  RebuildRuler();
  LayoutRows();
  // Clamped so a caret one past the data in insert mode lands on the last byte.
  GridCell cell = CellOf(std::clamp<int64_t>(pos, 0, std::max<int64_t>(0, DataSize() - 1)), charField);
  if (lowNibble) ++cell.col;
  SetCurrentCell(cell.col, cell.row);
  // The saved selection is written back so it survives the relayout and the caret move.
  selection_ = kept;
  UpdateCaret();
  Invalidate();
}

void HexGrid::SetBytesPerColumn(int value) {
  CheckBytesPerColumn(value, unicodeChars_);
  bytesPerColumn_ = value;
  FollowLayoutUnits();
  RebuildRuler();
  AdjustMetrics();
  Invalidate();
}

void HexGrid::SetBytesPerUnit(int value) {
  if (value == bytesPerUnit_) return;
  // Setting the current value returns before the check, so it never throws.
  CheckBytesPerUnit(value, unicodeChars_);
  bytesPerUnit_ = value;
  FollowLayoutUnits();
  RebuildRuler();
  AdjustMetrics();
  SelectionAfterUnitChange();
  Invalidate();
}

void HexGrid::SelectionAfterUnitChange() {
  // A selection that no longer fills whole units goes: 3 selected bytes with a unit of 2.
  if (!selection_.Empty() && selection_.Count() % bytesPerUnit_ != 0) ResetSelection(true);
}

void HexGrid::SetRulerBytesPerUnit(int value) {
  CheckRulerBytesPerUnit(value);
  rulerBytesPerUnit_ = value;
  FollowLayoutUnits();
  RebuildRuler();
  AdjustMetrics();
  Invalidate();
}

void HexGrid::SetBytesPerBlock(int value) {
  bytesPerBlock_ = value;
  AdjustMetrics();
  Invalidate();
}

void HexGrid::SetSeparateBlocksInCharField(bool value) {
  separateBlocks_ = value;
  if (bytesPerBlock_ > 1) {
    AdjustMetrics();
    Invalidate();
  }
}

void HexGrid::SetUnicodeChars(bool value) {
  // Only switching unicode on is checked.
  if (value) CheckUnicodeMode(bytesPerRow_, bytesPerColumn_, DataSize());
  const int64_t pos = PositionAt(col_, row_);
  const bool charField = geometry_.IsCharCol(col_);
  unicodeChars_ = value;
  bytesPerUnit_ = value ? 2 : 1;
  // Unicode text is shown untranslated.
  if (value) translation_ = TranslationKind::AsIs;
  FollowLayoutUnits();
  LayoutRows();
  RebuildRuler();
  // The character columns changed meaning: keep the caret on its byte.
  const GridCell cell = CellOf(value && charField ? pos - pos % 2 : pos, charField);
  col_ = std::clamp(cell.col, kFirstHexCol, ColCount() - 1);
  row_ = std::clamp(cell.row, kFirstDataRow, RowCount() - 1);
  SelectionAfterUnitChange();
  UpdateCaret();
  Invalidate();
}

void HexGrid::SetTranslation(TranslationKind value) {
  if (value == translation_) return;
  // Throws before anything changes, leaving the translation as it was.
  if (value != TranslationKind::AsIs && unicodeChars_) throw EMPDatavisor(kUnicodeTranslationMessage);
  translation_ = value;
  Invalidate();
}

void HexGrid::SetUnicodeBigEndian(bool value) {
  unicodeBigEndian_ = value;
  if (unicodeChars_) Invalidate();
}

void HexGrid::SetSwapNibbles(bool value) {
  swapNibbles_ = value;
  Invalidate();
}

void HexGrid::SetCaretKind(engine::CaretKind value) {
  caretKind_ = value;
  CaretChanged();
  Invalidate();
}

CaretKind HexGrid::EffectiveCaretKind() const {
  // Auto resolves to Bottom when read-only, Left in insert mode, Full otherwise.
  if (caretKind_ != engine::CaretKind::Auto) return caretKind_;
  if (ReadOnlyView()) return engine::CaretKind::Bottom;
  return InsertMode() ? engine::CaretKind::Left : engine::CaretKind::Full;
}

// --- display properties ---

void HexGrid::SetShowRuler(bool value) {
  showRuler_ = value;
  AdjustMetrics();
  Invalidate();
}

void HexGrid::SetRulerNumberBase(int value) {
  // Bases outside 2..16 fall back to 16: 1 or 20 both give 16.
  rulerNumberBase_ = value < 2 || value > 16 ? 16 : value;
  RebuildRuler();
  Invalidate();
}

void HexGrid::SetHexLowerCase(bool value) {
  hexLowerCase_ = value;
  RebuildRuler();
  Invalidate();
}

void HexGrid::SetMaskChar(char16_t value) {
  maskChar_ = value;
  Invalidate();
}

void HexGrid::SetFocusFrame(bool value) {
  focusFrame_ = value;
  Invalidate();
}

void HexGrid::SetDrawGridLines(bool value) {
  drawGridLines_ = value;
  Invalidate();
}

void HexGrid::SetDrawGutter3D(bool value) {
  drawGutter3D_ = value;
  Invalidate();
}

void HexGrid::SetGutterWidth(int value) {
  gutterWidth_ = value;
  AdjustMetrics();
  Invalidate();
}

void HexGrid::SetShowPositionIfNotFocused(bool value) {
  showPositionIfNotFocused_ = value;
  Invalidate();
}

void HexGrid::SetHideSelection(bool value) {
  hideSelection_ = value;
  // Repaints only while unfocused with a selection.
  if (!focused_ && !selection_.Empty()) Invalidate();
}

void HexGrid::SetGraySelectionIfNotFocused(bool value) {
  graySelectionIfNotFocused_ = value;
  if (!focused_ && !selection_.Empty()) Invalidate();
}

// --- offset format and ruler ---

void HexGrid::SetOffsetFormat(const std::string& text) {
  // The text is stored only after Parse returns, so a rejected text is not kept either.
  if (text == offsetFormatText_) return;
  // Parsing into a fresh value leaves the previous format in force on an error.
  offsetFormat_ = OffsetFormat::Parse(text, bytesPerRow_, bytesPerColumn_, RulerUnit());
  offsetFormatText_ = text;
  AdjustMetrics();
  Invalidate();
}

std::string HexGrid::FormatOffset(int64_t position) {
  if (OnGetOffsetText && !offsetEventRunning_) {
    // The guard makes a FormatOffset call from inside the handler use the parsed format instead of
    // recursing.
    Guard guard(offsetEventRunning_);
    std::string text;
    OnGetOffsetText(position, text);
    return text;
  }
  return offsetFormat_.Format(position, hexLowerCase_);
}

std::string HexGrid::FormatOffsetAny(int64_t position) {
  if (!offsetFormatText_.empty()) return FormatOffset(position);
  // With no format text the offset is plain hex of at least one digit; negative values show as 0.
  return ToRadix(static_cast<uint64_t>(std::max<int64_t>(0, position)), 16, 1);
}

void HexGrid::RebuildRuler() {
  ruler_ = RulerTexts::Build(bytesPerRow_, RulerUnit(), unicodeChars_, rulerNumberBase_, hexLowerCase_);
}

void HexGrid::AdjustMetrics() {
  // Example: RowCount 10 with 16 bytes per row gives 112. Digits are fitted only when no handler
  // supplies the text.
  const int64_t lastRowStart = (RowCount() - 3) * bytesPerRow_;
  if (!OnGetOffsetText) offsetFormat_.FitDigits(lastRowStart);
  const int64_t reserved = CharacterCount(FormatOffset(lastRowStart)) + 1;
  ColumnWidthInputs in;
  in.charWidth = charWidth_;
  // Automatic width is one character more than the offset text plus 21: an 8-character offset at
  // width 8 gives 9 * 8 + 21 = 93.
  in.gutterWidth = gutterWidth_ != -1 ? gutterWidth_ : static_cast<int>(reserved * charWidth_ + 21);
  in.bytesPerRow = bytesPerRow_;
  in.bytesPerColumn = bytesPerColumn_;
  in.bytesPerBlock = bytesPerBlock_;
  in.rulerUnit = RulerUnit();
  in.separateBlocksInCharField = separateBlocks_;
  in.unicodeChars = unicodeChars_;
  viewport_.SetColumnWidths(ColumnWidths(in));
  // Row 0 gets the row height plus 3 when the ruler shows, otherwise height 0.
  viewport_.SetRowHeights(showRuler_ ? rowHeight_ + 3 : 0, rowHeight_);
  GridChanged();
  UpdateCaret();
}

// --- metrics and focus ---

void HexGrid::SetTextMetrics(int charWidth, int textHeight) {
  charWidth_ = std::max(1, charWidth);
  // Both are at least 1 and rows get 2 extra: a text height of 14 gives 16.
  rowHeight_ = std::max(1, textHeight) + 2;
  AdjustMetrics();
  Invalidate();
}

void HexGrid::SetClientSize(int width, int height) {
  const int64_t top = viewport_.TopRow();
  const int left = viewport_.LeftCol();
  viewport_.SetClientSize(width, height);
  GridChanged();
  // A larger or smaller client area can clamp the scroll position, so scroll events fire when top
  // or left moved.
  if (top != viewport_.TopRow() || left != viewport_.LeftCol()) {
    ScrollChanged();
    if (OnTopLeftChanged) OnTopLeftChanged();
  }
  UpdateCaret();
}

void HexGrid::SetFocused(bool value) {
  focused_ = value;
  // Losing focus ends any Shift-selection in progress.
  if (!value) selection_.shiftSelecting = false;
  CaretChanged();
  Invalidate();
}

// --- repaint defaults ---

void HexGrid::InvalidateCells(int, int64_t, int, int64_t) { Invalidate(); }

// Covers every column of the rows, offsets included, through InvalidateCells.
void HexGrid::InvalidateRows(int64_t rowFrom, int64_t rowTo) { InvalidateCells(0, rowFrom, ColCount() - 1, rowTo); }

}  // namespace engine
