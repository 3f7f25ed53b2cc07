/*
 * The editing core of the hex view: commands change the document's bytes, typing turns keys into
 * those commands, and an inner adapter lets the document's undo history capture and restore this
 * view. Most commands follow one order: check the range, reserve room, record the undo step
 * through History(), then write, trim the change marks, move caret and selection, repaint and call
 * Changed(). Undo and Redo run the history under BusyScope and OwnChange, and the history calls
 * back through UndoAdapter to restore layout, caret, selection and bookmarks. KeyChar sends a key
 * to TypeHexDigit or TypeCharacter by the caret's field; these overwrite in place or insert whole
 * units, and then the caret steps right.
 */
#include "engine/core/HexEditor.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "engine/core/EngineErrors.h"
#include "engine/core/GridNavigator.h"
#include "engine/core/Translation.h"

namespace engine {

namespace {

using Kind = UndoKind;

// Maps a typed hex digit of either case to 0..15, e.g. U'c' gives 12; any other character gives
// -1, which TypeHexDigit reports as an invalid key.
int HexValue(char32_t ch) {
  if (ch >= U'0' && ch <= U'9') return static_cast<int>(ch - U'0');
  if (ch >= U'a' && ch <= U'f') return static_cast<int>(ch - U'a' + 10);
  if (ch >= U'A' && ch <= U'F') return static_cast<int>(ch - U'A' + 10);
  return -1;
}

// True only for Ctrl with neither Shift nor Alt; Delete outside insert mode acts only with this
// combination.
bool OnlyCtrl(const InputState& m) { return m.ctrl && !m.shift && !m.alt; }

// The commands call this before their undo step is recorded, so a refused range leaves both data
// and history untouched.
[[noreturn]] void OutOfBounds() { throw EMPDatavisor(kOutOfBoundsMessage); }

}  // namespace

HexEditor::HexEditor() = default;

// Passes the adapter that History() hands to the document to the document's Forget before
// undoAdapter_ is destroyed.
HexEditor::~HexEditor() { Doc().Forget(undoAdapter_); }

// Nothing happens when the history has nothing to undo; otherwise the guards stay in place until
// the history's undo returns, and the history restores this view through UndoAdapter.
void HexEditor::Undo() {
  if (!CanUndo()) return;
  BusyScope busy(*this);
  OwnChange own(*this);
  History().Undo();
}

void HexEditor::Redo() {
  if (!CanRedo()) return;
  BusyScope busy(*this);
  OwnChange own(*this);
  History().Redo();
}

// --- this view as the undo history sees it ---

UndoViewState HexEditor::UndoAdapter::CaptureUndoView() const {
  const HexEditor& e = editor_;
  UndoViewState v;
  const bool charField = e.CaretInCharField();
  v.caretPosition = e.RawCaretPosition();
  v.charField = charField;
  // The caret is on the low nibble when its column offset from kFirstHexCol is odd, e.g. an offset
  // of 3 is the second nibble of the second byte column.
  v.lowNibble = !charField && (e.Col() - kFirstHexCol) % 2 == 1;
  v.insertMode = e.InsertModeFlag();
  v.unicodeChars = e.UnicodeChars();
  v.unicodeBigEndian = e.UnicodeBigEndian();
  v.modified = e.ModifiedFlag();
  v.translation = static_cast<uint8_t>(e.Translation());
  v.bytesPerUnit = e.BytesPerUnit();
  // A selection is stored only when it holds bytes; startRaw keeps the end it was started from so
  // the restore can rebuild its direction.
  if (e.SelCount() > 0) {
    v.hasSelection = true;
    v.selection = {e.Selection().low, e.Selection().high, e.Selection().startRaw};
  }
  return v;
}

void HexEditor::UndoAdapter::RestoreUndoView(const UndoViewState& v) {
  HexEditor& e = editor_;
  // Layout settings first: they decide where the caret's cell is. A setting
  // the data no longer allows stays as it is; the bytes are back regardless.
  try {
    if (v.unicodeChars != e.UnicodeChars()) e.SetUnicodeChars(v.unicodeChars);
  } catch (const EMPDatavisor&) {
  }
  e.SetUnicodeBigEndian(v.unicodeBigEndian);
  try {
    e.SetBytesPerUnit(v.bytesPerUnit);
    if (!e.UnicodeChars() && v.translation <= static_cast<uint8_t>(TranslationKind::Custom)) e.SetTranslation(static_cast<TranslationKind>(v.translation));
  } catch (const EMPDatavisor&) {
  }
  e.SetInsertModeFlag(v.insertMode);
  e.SetModifiedFlag(v.modified);
  e.ResetSelection(false);
  const int64_t size = e.DataSize();
  // The recorded position is clamped to 0..LastCaretPosition, so a view recorded before the data
  // shrank still lands inside it; with empty data it becomes 0.
  const int64_t pos = std::clamp<int64_t>(v.caretPosition, 0, std::max<int64_t>(0, e.LastCaretPosition()));
  GridCell cell = e.CellOf(pos, v.charField);
  // Only a hex caret on an existing byte moves to the low nibble's column; at the end position it
  // stays on the high one.
  if (v.lowNibble && !v.charField && pos < size) ++cell.col;
  e.MoveColRow(cell.col, cell.row);
  if (!v.hasSelection || v.selection.lower < 0) return;
  // A negative upper end means only a caret position was stored; the caret goes there, clamped,
  // with no selection.
  if (v.selection.upper < 0) {
    e.MoveCaretTo(std::min<int64_t>(v.selection.lower, std::max<int64_t>(0, e.LastCaretPosition())), v.charField);
  } else if (v.selection.upper < size) {
    const int64_t first = v.selection.firstEnd >= 0 ? v.selection.firstEnd : v.selection.lower;
    const int64_t other = first == v.selection.upper ? v.selection.lower : v.selection.upper;
    e.SetSelection(first, other);
  }
}

// Each slot is saved as its position, or -1 when unset, together with its field.
UndoBookmarks HexEditor::UndoAdapter::CaptureBookmarks() const {
  UndoBookmarks out{};
  for (int i = 0; i < BookmarkSlots::kCount; ++i) {
    const Bookmark& b = editor_.Bookmarks()[i];
    out[static_cast<size_t>(i)] = {b.IsSet() ? b.position : -1, b.inCharField};
  }
  return out;
}

void HexEditor::UndoAdapter::RestoreBookmarks(const UndoBookmarks& bookmarks) {
  // Every slot is assigned, unset ones too, so bookmarks set after the recorded step are replaced.
  for (int i = 0; i < BookmarkSlots::kCount; ++i) {
    const UndoBookmark& b = bookmarks[static_cast<size_t>(i)];
    editor_.MutableBookmarks().Assign(i, Bookmark{b.position, b.charField});
  }
  editor_.Invalidate();
}

void HexEditor::UndoAdapter::ShiftBookmarks(int64_t from, int64_t delta, int64_t sizeAfter) {
  // Adjust reports whether any bookmark moved; only then is the view repainted and BookmarkChanged
  // fired.
  if (!editor_.MutableBookmarks().Adjust(from, delta, sizeAfter)) return;
  editor_.Invalidate();
  editor_.BookmarkChanged();
}

void HexEditor::UndoAdapter::UndoApplied() {
  editor_.Invalidate();
  editor_.Changed();
}

// Unlike UndoApplied, this also fires BookmarkChanged.
void HexEditor::UndoAdapter::RedoApplied() {
  editor_.Invalidate();
  editor_.BookmarkChanged();
  editor_.Changed();
}

// --- helpers ---

void HexEditor::MoveCaretTo(int64_t pos, bool charField) {
  const GridCell cell = CellOf(pos, charField);
  MoveColRow(cell.col, cell.row);
}

// When the caret lies beyond LastCaretPosition (taken as at least 0), the selection is dropped and
// the caret moves to that last position in its current field; otherwise nothing changes.
void HexEditor::KeepCaretInData() {
  const int64_t last = std::max<int64_t>(0, LastCaretPosition());
  if (RawCaretPosition() <= last) return;
  const GridCell cell = CellOf(last, CaretInCharField());
  ResetSelection(false);
  MoveColRow(cell.col, cell.row);
}

void HexEditor::InvalidateBytes(int64_t from, int64_t to) {
  // Byte positions become grid rows, e.g. with 16 bytes per row bytes 15..16 repaint rows
  // kFirstDataRow and kFirstDataRow + 1.
  InvalidateRows(from / BytesPerRow() + kFirstDataRow, to / BytesPerRow() + kFirstDataRow);
}

// --- editing commands ---

void HexEditor::ChangeByte(int64_t p, uint8_t oldValue, uint8_t newValue, const std::string& desc) {
  // An unchanged value records no undo step and fires nothing.
  if (oldValue == newValue) return;
  if (p < 0 || p >= DataSize()) OutOfBounds();
  History().CreateUndo(Kind::ChangeBytes, p, desc, 0, 1);
  WriteBytes(&newValue, p, 1);
  // Change marks are kept only in overwrite mode.
  if (!InsertMode()) SetChangeMark(p, true);
  InvalidateBytes(p, p);
  Changed();
}

void HexEditor::ChangeWord(int64_t p, uint16_t oldValue, uint16_t newValue, const std::string& desc) {
  if (oldValue == newValue) return;
  if (p < 0 || p + 2 > DataSize()) OutOfBounds();
  History().CreateUndo(Kind::ChangeBytes, p, desc, 0, 2);
  const std::array<uint8_t, 2> bytes{static_cast<uint8_t>(newValue & 0xFF), static_cast<uint8_t>(newValue >> 8)};
  WriteBytes(bytes.data(), p, 2);
  if (!InsertMode()) {
    // Each byte is marked only if it differs, e.g. 0x1234 to 0x1299 marks p (0x34 to 0x99) but not
    // p + 1.
    SetChangeMark(p, (oldValue & 0xFF) != (newValue & 0xFF));
    SetChangeMark(p + 1, (oldValue >> 8) != (newValue >> 8));
  }
  InvalidateBytes(p, p + 1);
  Changed();
}

void HexEditor::InsertBuffer(const void* data, int64_t count, bool moveCaret, const std::string& desc, int64_t p) {
  // p may equal DataSize, which inserts at the end; a count of zero or less returns after this
  // check without change.
  if (p < 0 || p > DataSize()) OutOfBounds();
  if (count <= 0) return;
  const bool charField = CaretInCharField();
  // Room is reserved before the step is recorded, as in ReplaceSelection, so a document that
  // cannot grow fails before anything is recorded.
  Doc().Reserve(count);
  History().CreateUndo(Kind::InsertBuffer, p, desc, 0, count);
  InsertRoom(data, count, p);
  // Change marks are truncated at p, as every byte from p on has shifted.
  Doc().MutableMarks().Truncate(p);
  SetSelection(p, p + count - 1);
  if (moveCaret) {
    MoveCaretTo(p + count - 1, charField);
    SetSelection(p, p + count - 1);
  }
  Invalidate();
  Changed();
}

void HexEditor::AppendBuffer(const void* data, int64_t count, bool moveCaret, const std::string& desc) {
  // Null data or a non-positive count does nothing; there is no range check because the position
  // is always the old end.
  if (data == nullptr || count <= 0) return;
  const int64_t oldSize = DataSize();
  const bool charField = CaretInCharField();
  Doc().Reserve(count);
  History().CreateUndo(Kind::AppendBuffer, oldSize, desc, 0, count);
  Doc().MutableMarks().Truncate(oldSize);
  AppendBytes(data, count);
  if (moveCaret) MoveCaretTo(oldSize, charField);
  SetSelection(oldSize, oldSize + count - 1);
  Invalidate();
  Changed();
}

void HexEditor::ReplaceSelection(const void* data, int64_t count, bool moveCaret, const std::string& desc) {
  // With nothing selected the data is inserted at SelStart instead.
  if (SelCount() == 0) {
    InsertBuffer(data, count, moveCaret, desc, SelStart());
    return;
  }
  count = std::max<int64_t>(0, count);
  const bool charField = CaretInCharField();
  const int64_t low = Selection().low;
  int64_t oldCount = SelCount();
  // Under NoSizeChange the size must stay: 10 selected bytes and 4 new ones shrink the selection
  // to low..low + 3, and 6 new bytes into 4 selected write only the first 4.
  if (NoSizeChange()) {
    if (oldCount > count && count > 0) {
      SetSelStart(low);
      SetSelEnd(low + count - 1);
      oldCount = count;
    }
    count = std::min(count, oldCount);
  }
  // Room first: a replacement that cannot grow the document fails before its
  // step is recorded or a byte of the selection is gone.
  Doc().Reserve(count - oldCount);
  History().CreateUndo(Kind::Replace, low, desc, oldCount, count);
  const GridCell cell = CellOf(low, charField);
  // Shrinking removes the surplus from low forward and growing inserts zero room at low; in both
  // cases the new bytes are then written from low.
  if (count < oldCount) {
    RemoveRange(low, low + oldCount - count, cell.row, cell.col);
  } else {
    if (count > oldCount) InsertRoom(nullptr, count - oldCount, low);
    PlaceCaretAfterRemoval(cell.row, cell.col);
    ClearSelectionSilently();
  }
  if (data) WriteBytes(data, low, count);
  Doc().MutableMarks().Truncate(low);
  if (moveCaret && count > 0) {
    MoveCaretTo(low + count - 1, charField);
    // The caret sits on the last written byte and the selection runs back to low.
    SetSelection(low + count - 1, low);
  }
  KeepCaretInData();
  Invalidate();
  Changed();
}

void HexEditor::DeleteSelection(const std::string& desc) {
  const bool charField = CaretInCharField();
  int64_t start;
  int64_t length;
  if (SelCount() > 0) {
    start = Selection().low;
    length = SelCount();
  } else {
    // With no selection a single byte at the caret is deleted.
    start = RawCaretPosition();
    length = 1;
    // Behind the last byte there is nothing to delete; an empty buffer goes on
    // to be refused by the undo storage like any removal.
    if (start >= DataSize() && DataSize() > 0) return;
  }
  const GridCell cell = CellOf(start, charField);
  {
    // Deleting a large selection copies it into the undo history first.
    BusyScope busy(*this);
    History().CreateUndo(Kind::RemoveData, start, desc, 0, length);
    Doc().MutableMarks().Truncate(start);
    RemoveRange(start, start + length, cell.row, cell.col);
  }
  Changed();
}

void HexEditor::DeleteUnit(bool backwards, const std::string& desc) {
  const int u = BytesPerUnit();
  const int64_t size = DataSize();
  const bool charField = CaretInCharField();
  int64_t start;
  int64_t count;
  if (backwards) {
    // Backwards, a lone trailing byte is removed alone, e.g. unit 2, size 5, caret 5 gives start
    // 4, count 1; otherwise the unit before the aligned caret goes, e.g. unit 4, caret 7 removes
    // bytes 0..3.
    int64_t b = RawCaretPosition();
    if (b == size && size % u != 0) {
      count = 1;
    } else {
      b = AlignDown(std::min(b, size), u);
      count = u;
    }
    // At the very start there is nothing before the caret to delete.
    if (b == 0) return;
    start = b - count;
  } else {
    // Behind the last byte there is nothing to delete forwards.
    start = AlignDown(RawCaretPosition(), u);
    if (start >= size) return;
    // Forwards the count is cut at the end, e.g. size 6, unit 4, caret 5 gives start 4, count 2.
    count = std::min<int64_t>(u, size - start);
  }
  const GridCell cell = CellOf(start, charField);
  History().CreateUndo(Kind::RemoveData, start, desc, 0, count);
  RemoveRange(start, start + count, cell.row, cell.col);
  Changed();
}

bool HexEditor::InsertNibble(int64_t p, bool atHighNibble, const std::string& desc) {
  const int64_t size = DataSize();
  // Empty data gets a single zero byte through AppendBuffer, which records its own step.
  if (size == 0) {
    ResetSelection(false);
    const uint8_t zero = 0;
    AppendBuffer(&zero, 1, true, desc.empty() ? DefaultUndoDescription(Kind::InsertNibble) : desc);
    return true;
  }
  if (p < 0 || p >= size) return false;
  History().CreateUndo(Kind::InsertNibble, p, desc, 0, 0);
  ResetSelection(false);
  {
    BusyScope busy(*this);
    OwnChange own(*this);
    const uint8_t high = static_cast<uint8_t>(ReadByte(p) >> 4);
    // One pass over the tail: the new last byte takes the low nibble that
    // falls off the old one.
    Doc().Resize(size + 1);
    Doc().ShiftNibbles(p, false);
    // At the low nibble byte p keeps its old high nibble with a zero low nibble; at the high
    // nibble the shifted byte is kept as is.
    const uint8_t first = atHighNibble ? ReadByte(p) : static_cast<uint8_t>(high << 4);
    WriteBytes(&first, p, 1);
  }
  Doc().MutableMarks().Truncate(p);
  LayoutRows();
  Invalidate();
  Changed();
  return true;
}

bool HexEditor::DeleteNibble(int64_t p, bool atHighNibble, const std::string& desc) {
  const int64_t size = DataSize();
  if (p < 0 || p >= size) return false;
  History().CreateUndo(Kind::DeleteNibble, p, desc, 0, 0);
  ResetSelection(false);
  {
    BusyScope busy(*this);
    OwnChange own(*this);
    const uint8_t high = static_cast<uint8_t>(ReadByte(p) >> 4);
    // The data size does not change here.
    Doc().ShiftNibbles(p, true);
    const uint8_t shifted = ReadByte(p);
    // At the low nibble byte p keeps its old high nibble and takes the low nibble of the shifted
    // byte.
    const uint8_t first = atHighNibble ? shifted : static_cast<uint8_t>(high << 4 | (shifted & 0x0F));
    WriteBytes(&first, p, 1);
  }
  Doc().MutableMarks().Truncate(p);
  LayoutRows();
  Invalidate();
  Changed();
  return true;
}

int64_t HexEditor::ReplaceRange(const void* data, int64_t p, bool moveCaret, const std::string& desc, int64_t newCount,
                                int64_t oldCount) {
  // Negative p and oldCount are taken by their absolute values.
  const int64_t absP = std::abs(p);
  const int64_t absOld = std::abs(oldCount);
  const int64_t size = DataSize();
  // The replaced range may reach one byte beyond the end (it is cut below),
  // but may not start beyond it.
  if (absP > size || absP + absOld - 1 > size) OutOfBounds();
  p = absP;
  oldCount = absOld;
  newCount = std::max<int64_t>(0, newCount);
  // A range reaching one past the end is cut: size 10, p 8, oldCount 3 becomes 2, and a newCount
  // of 3 becomes 2 with it.
  if (oldCount > size - p) {
    if (newCount == oldCount) newCount = size - p;
    oldCount = size - p;
  }
  if (NoSizeChange()) oldCount = newCount = std::min(oldCount, newCount);
  // Null data turns the call into a pure removal, and 0 is returned.
  if (data == nullptr) newCount = 0;
  const bool charField = CaretInCharField();
  Doc().Reserve(newCount - oldCount);
  History().CreateUndo(Kind::Replace, p, desc, oldCount, newCount);
  // Without a caret move and outside an open group, the replaced range is attached to the step as
  // its selection.
  if (!moveCaret && !Doc().History().GroupOpen()) History().AttachSelection(p, oldCount);
  if (newCount < oldCount) {
    // No caret reference is given (-1, -1), so KeepCaretInData pulls the caret back into the data.
    RemoveRange(p, p + oldCount - newCount, -1, -1);
    KeepCaretInData();
  } else if (newCount > oldCount) {
    InsertRoom(nullptr, newCount - oldCount, p);
  }
  WriteBytes(data, p, newCount);
  Doc().MutableMarks().Truncate(p);
  if (moveCaret && DataSize() > 0) {
    ResetSelection(false);
    MoveCaretTo(std::min<int64_t>(p, LastCaretPosition()), charField);
  }
  KeepCaretInData();
  Invalidate();
  Changed();
  return newCount;
}

void HexEditor::InsertAtCaret(const void* data, int64_t count, const std::string& desc) {
  if (SelCount() == 0) {
    const int64_t pos = RawCaretPosition();
    // The caret is aligned to its unit's start, e.g. unit 4, caret 6 moves to 4.
    const int64_t start = AlignDown(pos, BytesPerUnit());
    if (start != pos) MoveCaretTo(start, CaretInCharField());
    // Under NoSizeChange a count-byte selection from the caret, cut at the last byte, makes the
    // replace overwrite instead of insert.
    if (NoSizeChange() && DataSize() > 0 && count > 0) {
      const int64_t caret = std::min<int64_t>(start, DataSize() - 1);
      SetSelection(caret, std::min<int64_t>(DataSize() - 1, caret + count - 1));
    }
  }
  ReplaceSelection(data, count, true, desc);
}

bool HexEditor::ConvertRange(int64_t start, int64_t end, const std::string& desc, TranslationKind to,
                             TranslationKind from) {
  BusyScope busy(*this);
  OwnChange own(*this);
  // The undo step is recorded only when Convert calls this callback; a false result skips repaint
  // and Changed.
  const bool done = Doc().Convert(start, end, to, from, [&] {
    History().CreateUndo(Kind::Convert, start, desc, 0, end - start + 1);
  });
  if (!done) return false;
  Invalidate();
  Changed();
  return true;
}

// --- typing ---

void HexEditor::InvalidKey() {
  if (OnInvalidKey) OnInvalidKey();
}

void HexEditor::SendRightKey() { GridNavigator(*this).KeyDown(NavKey::Right, InputState{}); }

bool HexEditor::KeyChar(char32_t ch) {
  // Read-only views and control characters below 32 are refused without firing OnInvalidKey.
  if (ReadOnlyView() || ch < 32) return false;
  const int64_t p = PositionAt(Col(), Row());
  // Past the last byte typing is possible only in insert mode.
  if (p >= DataSize() && !InsertMode()) return false;
  const bool typed = CaretInCharField() ? TypeCharacter(ch, p) : TypeHexDigit(ch, p);
  if (!typed) return false;
  SetShiftSelecting(false);
  SendRightKey();
  return true;
}

bool HexEditor::TypeHexDigit(char32_t ch, int64_t p) {
  const int d = HexValue(ch);
  if (d < 0) {
    InvalidKey();
    return false;
  }
  if (!InsertMode()) ResetSelection(true);
  const int64_t pos = p;
  const int64_t size = DataSize();
  const uint8_t old = pos < size ? ReadByte(pos) : 0;
  const int firstCol = CellOf(p, false).col;
  const bool selected = SelCount() > 0;
  // The high nibble is written when the caret is on the byte's first column (one column later with
  // SwapNibbles) or whenever a selection exists.
  const bool high = Col() - (SwapNibbles() ? 1 : 0) == firstCol || selected;
  const uint8_t value = high ? static_cast<uint8_t>(d << 4 | (old & 0x0F)) : static_cast<uint8_t>((old & 0xF0) | d);
  // True on the first column of a unit, e.g. with 2-byte units column offsets 0, 4, 8.
  const bool unitStart = (Col() - kFirstHexCol) % (2 * BytesPerUnit()) == 0;
  if (InsertMode() && (unitStart || selected)) {
    // The typed digit goes into the nibble shown first, the rest of the unit is zero.
    std::array<uint8_t, 8> unit{};
    unit[0] = SwapNibbles() ? static_cast<uint8_t>(d) : static_cast<uint8_t>(d << 4);
    if (size == 0) {
      AppendBuffer(unit.data(), BytesPerUnit(), false);
    } else if (!selected) {
      InsertBuffer(unit.data(), BytesPerUnit(), false, {}, pos);
    } else {
      ReplaceSelection(unit.data(), BytesPerUnit(), false);
    }
  } else if (pos < size) {
    ChangeByte(pos, old, value);
  }
  return true;
}

bool HexEditor::TypeCharacter(char32_t ch, int64_t p) {
  // The character is mapped to a byte through the current translation; an unmapped or
  // non-displayable one is refused.
  const std::optional<uint8_t> b = TypedUnicodeToByte(Translation(), ch);
  if (!b || IsNonDisplayable(*b)) {
    InvalidKey();
    return false;
  }
  if (!InsertMode()) ResetSelection(true);
  std::array<uint8_t, 8> unit{};
  if (UnicodeChars()) {
    const char16_t w = AnsiToUnicode(*b);
    const uint8_t lo = static_cast<uint8_t>(w & 0xFF);
    const uint8_t hi = static_cast<uint8_t>(w >> 8);
    // A 16-bit character w is stored as high byte then low byte in big-endian mode, otherwise low
    // then high.
    unit[0] = UnicodeBigEndian() ? hi : lo;
    unit[1] = UnicodeBigEndian() ? lo : hi;
  } else {
    unit[0] = *b;
  }
  const int64_t pos = p;
  const int64_t size = DataSize();
  const int u = BytesPerUnit();
  const uint8_t old = pos < size ? ReadByte(pos) : 0;
  if (InsertMode()) {
    // In insert mode a selection is replaced, the end is appended to, a unit start gets a new
    // unit, and a byte inside a unit is overwritten.
    if (SelCount() > 0) {
      ReplaceSelection(unit.data(), u, false);
    } else if (pos == size) {
      AppendBuffer(unit.data(), u, true);
    } else if (pos % u == 0) {
      InsertBuffer(unit.data(), u, false, {}, pos);
    } else {
      ChangeByte(pos, old, unit[0]);
    }
    SetShiftSelecting(false);
  } else if (UnicodeChars() && pos + 1 < size) {
    const uint16_t old16 = static_cast<uint16_t>(old | ReadByte(pos + 1) << 8);
    ChangeWord(pos, old16, static_cast<uint16_t>(unit[0] | unit[1] << 8));
  } else {
    // A lone last byte in unicode mode takes the first byte of the unit.
    ChangeByte(pos, old, unit[0]);
  }
  return true;
}

bool HexEditor::EditKeyDown(EditKey key, const InputState& mods) {
  switch (key) {
    case EditKey::Backspace:
      // Backspace deletes only in insert mode on an editable view; otherwise it moves the caret
      // left.
      if (InsertMode() && !ReadOnlyView()) {
        if (SelCount() > 0) {
          DeleteSelection();
        } else {
          DeleteUnit(true);
        }
      } else {
        GridNavigator(*this).KeyDown(NavKey::Left, mods);
      }
      return true;
    case EditKey::Delete:
      // Delete needs insert mode or Ctrl alone; otherwise it is swallowed, still returning true.
      if (!ReadOnlyView() && (InsertMode() || OnlyCtrl(mods))) {
        if (SelCount() > 0) {
          DeleteSelection();
        } else {
          DeleteUnit(false);
        }
      }
      return true;
  }
  return false;
}

}  // namespace engine
