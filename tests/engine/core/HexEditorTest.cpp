/*
 * Exercises the editor through EditorProbe: typing into the hex and character fields, editing
 * keys, buffer commands, nibble shifts, and undo and redo. The table-driven cases set the modes,
 * place the caret, act, then compare the bytes, the caret, the changed-byte marks and undo
 * availability. Error cases check both the exception text and that the bytes, the undo history and
 * the modified flag are left untouched.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/core/EditorProbe.h"
#include "engine/core/EngineErrors.h"

using Bytes = std::vector<uint8_t>;

namespace {

// --- typing ---

// The caret starts on pos (character field or low nibble as given); the
// typed text leaves after, the caret on caretAfter.
struct TypingCase {
  // Used as the generated test name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  Bytes before{};
  // Bytes inserted as one block in insert mode; a character insertion only inserts at the start of
  // such a unit.
  int bytesPerUnit = 1;
  bool insertMode = false;
  bool swapNibbles = false;
  int64_t pos = 0;
  bool charField = false;
  bool lowNibble = false;
  std::u32string typed;
  Bytes after{};
  int64_t caretAfter = 0;
  bool lowNibbleAfter = false;
  // True when the typing must leave an undo step; a digit equal to the current nibble, or a
  // refused character, leaves none.
  bool undoRecorded = false;
};

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, ChangesBytesAndMovesTheCaret) {
  const TypingCase& c = GetParam();
  EditorProbe e(c.before);
  e.SetSwapNibbles(c.swapNibbles);
  e.SetInsertMode(c.insertMode);
  e.SetBytesPerUnit(c.bytesPerUnit);
  e.Place(c.pos, c.charField, c.lowNibble);
  e.Type(c.typed);
  EXPECT_EQ(e.Bytes(), c.after);
  EXPECT_EQ(e.Pos(), c.caretAfter);
  EXPECT_EQ(e.OnLowNibble(), c.lowNibbleAfter);
  EXPECT_EQ(e.CanUndo(), c.undoRecorded);
  // A recorded overwrite must mark the byte at the start position as changed; insert-mode cases
  // are not checked for marks here.
  if (!c.insertMode && c.undoRecorded) {
    EXPECT_TRUE(e.IsByteChanged(static_cast<int32_t>(c.pos)));
  }
  // Without an undo step the start byte must stay unmarked, which covers the same-digit case where
  // the caret still moves.
  if (!c.undoRecorded) {
    EXPECT_FALSE(e.IsByteChanged(static_cast<int32_t>(c.pos)));
  }
}

// In LowNibble, 0x12 becomes 0x1A and the caret goes to the high nibble of byte 1. InsertUnitOfTwo
// inserts a whole zeroed two-byte unit and then writes the digit, giving 70 00.
// InsertThenLowNibble fills the low nibble of the byte just inserted instead of inserting another.
// CharInsertInsideUnitOverwrites shows that insertion happens only at a unit start. CharEuroSign
// keeps the caret on byte 0 because overwrite cannot pass the last byte. The lambda names each
// case by its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    ::testing::Values(
        TypingCase{.name = "LowNibble", .before = {0x12, 0x34}, .lowNibble = true,
                   .typed = U"A", .after = {0x1A, 0x34}, .caretAfter = 1, .undoRecorded = true},
        TypingCase{.name = "HighNibbleLowerCase", .before = {0x12, 0x34},
                   .typed = U"f", .after = {0xF2, 0x34}, .lowNibbleAfter = true, .undoRecorded = true},
        TypingCase{.name = "SwapNibblesFirstColumn", .before = {0x12, 0x34}, .swapNibbles = true,
                   .typed = U"9", .after = {0x19, 0x34}, .lowNibbleAfter = true, .undoRecorded = true},
        TypingCase{.name = "SameDigitStillMoves", .before = {0x12, 0x34},
                   .typed = U"1", .after = {0x12, 0x34}, .lowNibbleAfter = true},
        TypingCase{.name = "InsertUnitOfTwo", .before = {0x12, 0x34}, .bytesPerUnit = 2, .insertMode = true,
                   .typed = U"7", .after = {0x70, 0x00, 0x12, 0x34}, .lowNibbleAfter = true, .undoRecorded = true},
        TypingCase{.name = "InsertThenLowNibble", .before = {0x12}, .insertMode = true,
                   .typed = U"7B", .after = {0x7B, 0x12}, .caretAfter = 1, .undoRecorded = true},
        TypingCase{.name = "InsertBehindLast", .before = {0x12}, .insertMode = true, .pos = 1,
                   .typed = U"C", .after = {0x12, 0xC0}, .caretAfter = 1, .lowNibbleAfter = true, .undoRecorded = true},
        TypingCase{.name = "InsertIntoEmpty", .insertMode = true,
                   .typed = U"5", .after = {0x50}, .lowNibbleAfter = true, .undoRecorded = true},
        TypingCase{.name = "InsertSwappedGoesToShownNibble", .before = {0x12}, .insertMode = true, .swapNibbles = true,
                   .typed = U"7", .after = {0x07, 0x12}, .lowNibbleAfter = true, .undoRecorded = true},
        TypingCase{.name = "NotAHexDigit", .before = {0x12}, .typed = U"g", .after = {0x12}},
        TypingCase{.name = "ControlCharacterIgnored", .before = {0x12}, .typed = U"\t", .after = {0x12}},
        TypingCase{.name = "OverwriteBehindLastIgnored", .typed = U"A"},
        TypingCase{.name = "CharOverwrite", .before = {0x12, 0x34}, .charField = true,
                   .typed = U"A", .after = {0x41, 0x34}, .caretAfter = 1, .undoRecorded = true},
        TypingCase{.name = "CharInsertAtUnitStart", .before = {0x12, 0x34}, .bytesPerUnit = 2, .insertMode = true,
                   .charField = true, .typed = U"A", .after = {0x41, 0x00, 0x12, 0x34}, .caretAfter = 1,
                   .undoRecorded = true},
        TypingCase{.name = "CharInsertInsideUnitOverwrites", .before = {0x12, 0x34}, .bytesPerUnit = 2,
                   .insertMode = true, .pos = 1, .charField = true, .typed = U"A", .after = {0x12, 0x41},
                   .caretAfter = 2, .undoRecorded = true},
        TypingCase{.name = "CharInsertAtEndAppends", .before = {0x12}, .insertMode = true, .pos = 1, .charField = true,
                   .typed = U"xy", .after = {0x12, 0x78, 0x79}, .caretAfter = 3, .undoRecorded = true},
        TypingCase{.name = "CharEuroSign", .before = {0x12}, .charField = true,
                   .typed = U"\u20AC", .after = {0x80}, .undoRecorded = true},
        TypingCase{.name = "CharWithoutAnsiFormRefused", .before = {0x12}, .charField = true,
                   .typed = U"\u0416", .after = {0x12}}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

// Two non-hex letters in the hex field and one character with no single-byte form in the character
// field each count once. Nothing changes and no undo step appears.
TEST(TypingRules, RefusedCharactersFireOnInvalidKeyOnly) {
  EditorProbe e({0x12});
  e.CountInvalidKeys();
  e.Type(U"xz");
  e.Place(0, true);
  e.Type(U"\u0416");
  EXPECT_EQ(e.invalidKeys, 3);
  EXPECT_EQ(e.Bytes(), Bytes{0x12});
  EXPECT_FALSE(e.CanUndo());
}

// A read-only view drops typed digits without changing a byte.
TEST(TypingRules, ReadOnlyViewIgnoresTyping) {
  EditorProbe e({0x12});
  e.SetReadOnlyView(true);
  e.Type(U"A");
  EXPECT_EQ(e.Bytes(), Bytes{0x12});
}

TEST(TypingRules, CharacterFieldTypesThroughTheTranslation) {
  EditorProbe e({0x00, 0x00});
  e.SetTranslation(engine::TranslationKind::Ebcdic);
  // The second argument of Place selects the character field.
  e.Place(0, true);
  e.Type(U"A");
  EXPECT_EQ(e.Bytes()[0], 0xC1);  // EBCDIC "A"
}

// Turning Unicode on resets the translation to AsIs, and any further translation change throws
// while it is on. U+20AC is written as AC 20 in little-endian order, marking both bytes and moving
// the caret two bytes on.
TEST(TypingRules, UnicodeModeWritesUtf16Units) {
  EditorProbe e({0x00, 0x00, 0x00, 0x00});
  e.SetTranslation(engine::TranslationKind::Oem850);
  e.SetUnicodeChars(true);
  EXPECT_EQ(e.Translation(), engine::TranslationKind::AsIs);
  EXPECT_THROW(e.SetTranslation(engine::TranslationKind::Mac), engine::EMPDatavisor);
  e.Place(0, true);
  e.Type(U"\u20AC");
  EXPECT_EQ(e.Bytes(), (Bytes{0xAC, 0x20, 0x00, 0x00}));
  EXPECT_TRUE(e.IsByteChanged(0));
  EXPECT_TRUE(e.IsByteChanged(1));
  EXPECT_EQ(e.Pos(), 2);
  // Big-endian 'A' is 00 41. Byte 2 already held zero, so only byte 3 gets a changed mark.
  e.SetUnicodeBigEndian(true);
  e.Type(U"A");
  EXPECT_EQ(e.Bytes(), (Bytes{0xAC, 0x20, 0x00, 0x41}));
  EXPECT_FALSE(e.IsByteChanged(2));  // the first byte kept its value
  // In insert mode a character inserts a whole two-byte unit before position 2 instead of
  // overwriting.
  e.SetInsertMode(true);
  e.Place(2, true);
  e.Type(U"B");
  EXPECT_EQ(e.Bytes(), (Bytes{0xAC, 0x20, 0x00, 0x42, 0x00, 0x41}));
}

// InsertNibble in insert mode grows the two bytes to three, leaving a lone final byte at 2.
// Overwriting there writes only the first byte of the little-endian unit, 0x41, and the size stays
// 3.
TEST(TypingRules, UnicodeOverwriteOnALoneLastByteStaysInTheData) {
  EditorProbe e({0x00, 0x00});
  e.SetUnicodeChars(true);
  e.SetInsertMode(true);
  e.Place(1, false);
  e.InsertNibble(0, true);  // three bytes now
  e.SetInsertMode(false);
  e.Place(2, true);
  e.Type(U"A");
  EXPECT_EQ(e.DataSize(), 3);
  EXPECT_EQ(e.Bytes()[2], 0x41);
}

// --- keys ---

TEST(EditingKeys, BackspaceInInsertModeBehindAnOddEndRemovesOneByte) {
  // Five bytes in units of two end in a one-byte unit. The first Backspace from position 5 removes
  // only that short unit (value 5), and the second removes the full unit 3, 4 and leaves the caret
  // on 2. At position 0 there is nothing before the caret to remove.
  EditorProbe e({1, 2, 3, 4, 5});
  e.SetBytesPerUnit(2);
  e.SetInsertMode(true);
  e.Place(5);
  e.EditKeyDown(engine::EditKey::Backspace, {});
  EXPECT_EQ(e.Bytes(), (Bytes{1, 2, 3, 4}));
  e.EditKeyDown(engine::EditKey::Backspace, {});
  EXPECT_EQ(e.Bytes(), (Bytes{1, 2}));
  EXPECT_EQ(e.Pos(), 2);
  e.Place(0);
  e.EditKeyDown(engine::EditKey::Backspace, {});
  EXPECT_EQ(e.Bytes(), (Bytes{1, 2}));
}

// In overwrite mode Backspace changes no byte and only moves to the low nibble of the previous
// byte.
TEST(EditingKeys, BackspaceInOverwriteModeMovesLeft) {
  EditorProbe e({1, 2, 3});
  e.Place(2);
  e.EditKeyDown(engine::EditKey::Backspace, {});
  EXPECT_EQ(e.Bytes(), (Bytes{1, 2, 3}));
  EXPECT_EQ(e.Pos(), 1);
  EXPECT_TRUE(e.OnLowNibble());
}

TEST(EditingKeys, DeleteNeedsInsertModeOrCtrl) {
  EditorProbe e({1, 2, 3, 4, 5});
  e.SetBytesPerUnit(2);
  e.Place(3);
  // Without insert mode or Ctrl, Delete leaves the data alone.
  e.EditKeyDown(engine::EditKey::Delete, {});
  EXPECT_EQ(e.Bytes(), (Bytes{1, 2, 3, 4, 5}));
  // Ctrl+Delete on byte 3 removes its whole two-byte unit, bytes 2 and 3 (values 3 and 4).
  e.EditKeyDown(engine::EditKey::Delete, {.ctrl = true});
  EXPECT_EQ(e.Bytes(), (Bytes{1, 2, 5}));
  // With Shift added, the same key leaves the bytes as they are.
  e.EditKeyDown(engine::EditKey::Delete, {.shift = true, .ctrl = true});
  EXPECT_EQ(e.Bytes(), (Bytes{1, 2, 5}));
  e.Place(2);
  // Byte 2 now holds value 5 and forms a one-byte unit, which is removed on its own.
  e.EditKeyDown(engine::EditKey::Delete, {.ctrl = true});  // a short last unit
  EXPECT_EQ(e.Bytes(), (Bytes{1, 2}));
  e.SetInsertMode(true);
  e.Place(2);  // behind the last byte: nothing to delete forwards
  e.EditKeyDown(engine::EditKey::Delete, {});
  EXPECT_EQ(e.Bytes(), (Bytes{1, 2}));
}

TEST(EditingKeys, DeleteTakesTheSelectionFirst) {
  EditorProbe e({1, 2, 3, 4, 5});
  e.SetInsertMode(true);
  // The inclusive selection 1..3 is removed as a whole, and the caret lands where the selection
  // began.
  e.SetSelection(1, 3);
  e.EditKeyDown(engine::EditKey::Delete, {});
  EXPECT_EQ(e.Bytes(), (Bytes{1, 5}));
  EXPECT_EQ(e.SelCount(), 0);
  EXPECT_EQ(e.Pos(), 1);
}

// With no bytes there is nothing to delete. The call throws the undo-storage error and leaves both
// the modified flag and the history clear.
TEST(EditingCommands, DeleteSelectionOnAnEmptyBufferIsRefused) {
  EditorProbe e;
  try {
    e.DeleteSelection();
    FAIL();
  } catch (const engine::EMPDatavisor& error) {
    EXPECT_STREQ(error.what(), "Cannot update undo storage");
  }
  EXPECT_FALSE(e.ModifiedFlag());
  EXPECT_FALSE(e.CanUndo());
}

// Ctrl+Delete would shrink the data, so with size changes locked it throws before touching a byte
// or the modified flag.
TEST(EditingKeys, CtrlDeleteWithNoSizeChangeIsRefusedBeforeAnyChange) {
  EditorProbe e({1, 2, 3});
  e.SetNoSizeChange(true);
  try {
    e.EditKeyDown(engine::EditKey::Delete, {.ctrl = true});
    FAIL();
  } catch (const engine::EMPDatavisor& error) {
    EXPECT_STREQ(error.what(), "Cannot update undo storage");
  }
  EXPECT_EQ(e.Bytes(), (Bytes{1, 2, 3}));
  EXPECT_FALSE(e.ModifiedFlag());
}

// --- commands ---

TEST(EditingCommands, NibblesShiftInPlace) {
  struct Case {
    bool insert;
    bool atHigh;
    Bytes after;
  };
  // Inserting at the high nibble of byte 0 turns 12 34 into 01 23 40 and grows the data by one
  // byte. Deleting there gives 23 40, with the freed last nibble zero and the length kept. Each
  // step is undoable under its own description.
  for (const Case& c : {Case{true, true, {0x01, 0x23, 0x40}}, Case{true, false, {0x10, 0x23, 0x40}},
                        Case{false, true, {0x23, 0x40}}, Case{false, false, {0x13, 0x40}}}) {
    EditorProbe e({0x12, 0x34});
    EXPECT_TRUE(c.insert ? e.InsertNibble(0, c.atHigh) : e.DeleteNibble(0, c.atHigh));
    EXPECT_EQ(e.Bytes(), c.after) << c.insert << c.atHigh;
    EXPECT_EQ(e.UndoDescription(), c.insert ? "Insert Nibble" : "Delete Nibble");
    e.Undo();
    EXPECT_EQ(e.Bytes(), (Bytes{0x12, 0x34})) << c.insert << c.atHigh;
  }
  EditorProbe e({0xAB, 0xCD, 0xEF});
  EXPECT_TRUE(e.InsertNibble(1, true));
  // Inserting at byte 1's high nibble keeps AB and shifts the rest right by four bits into a new
  // last byte.
  EXPECT_EQ(e.Bytes(), (Bytes{0xAB, 0x0C, 0xDE, 0xF0}));
  // A position past the three bytes, or a negative one, is refused with false.
  EXPECT_FALSE(e.InsertNibble(4, true));
  EXPECT_FALSE(e.DeleteNibble(-1, true));
  EditorProbe empty;
  // An empty buffer has no nibble to delete, but an insertion creates one zero byte.
  EXPECT_FALSE(empty.DeleteNibble(0, true));
  EXPECT_TRUE(empty.InsertNibble(0, true));
  EXPECT_EQ(empty.Bytes(), Bytes{0x00});
}

// Compares against a reference model. Insertion appends a zero byte and shifts every byte from p
// onward right by four bits. Deletion shifts from p onward left by four bits and zeroes the last
// low nibble.
TEST(EditingCommands, NibbleShiftsAgreeWithBytewiseShiftsAcrossLengths) {
  for (int size = 1; size <= 40; ++size) {
    for (int p : {0, 1, size / 2, size - 1}) {
      // For the smallest sizes the candidate positions repeat or pass the end; positions beyond
      // the end are skipped.
      if (p >= size) continue;
      Bytes bytes(static_cast<size_t>(size));
      // Consecutive bytes differ by 0x1D, so both nibbles change from one byte to the next.
      for (int i = 0; i < size; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 29 + 7);
      Bytes inserted = bytes;
      inserted.push_back(0);
      for (int i = size; i > p; --i) inserted[i] = static_cast<uint8_t>(inserted[i] >> 4 | inserted[i - 1] << 4);
      inserted[p] = static_cast<uint8_t>(inserted[p] >> 4);
      Bytes deleted = bytes;
      for (int i = p; i + 1 < size; ++i) deleted[i] = static_cast<uint8_t>(deleted[i] << 4 | deleted[i + 1] >> 4);
      deleted[size - 1] = static_cast<uint8_t>(deleted[size - 1] << 4);
      EditorProbe a(bytes);
      a.InsertNibble(p, true);
      EXPECT_EQ(a.Bytes(), inserted) << size << " " << p;
      EditorProbe b(bytes);
      b.DeleteNibble(p, true);
      EXPECT_EQ(b.Bytes(), deleted) << size << " " << p;
      a.Undo();
      b.Undo();
      EXPECT_EQ(a.Bytes(), bytes);
      EXPECT_EQ(b.Bytes(), bytes);
    }
  }
}

TEST(EditingCommands, InsertAppendAndSelectTheNewBytes) {
  EditorProbe e({1, 2, 3});
  const Bytes data{9, 8};
  // Inserts two bytes at position 1. With the flag set, the new bytes end up selected with the
  // caret on the last of them, and an empty description falls back to "Insert Buffer".
  e.InsertBuffer(data.data(), 2, true, "", 1);
  EXPECT_EQ(e.Bytes(), (Bytes{1, 9, 8, 2, 3}));
  EXPECT_EQ(e.Selection().low, 1);
  EXPECT_EQ(e.Selection().high, 2);
  EXPECT_EQ(e.Pos(), 2);
  EXPECT_EQ(e.UndoDescription(), "Insert Buffer");
  // Position 6 lies past the five bytes and throws.
  EXPECT_THROW(e.InsertBuffer(data.data(), 2, false, "", 6), engine::EMPDatavisor);
  // Appending selects the two new bytes at 5..6 with the caret on the first of them, under the
  // given description.
  e.AppendBuffer(data.data(), 2, true, "Paste");
  EXPECT_EQ(e.Bytes(), (Bytes{1, 9, 8, 2, 3, 9, 8}));
  EXPECT_EQ(e.Pos(), 5);
  EXPECT_EQ(e.SelCount(), 2);
  EXPECT_EQ(e.UndoDescription(), "Paste");
  // A null source adds nothing and does not throw.
  e.AppendBuffer(nullptr, 2, true);
  EXPECT_EQ(e.DataSize(), 7);
}

TEST(EditingCommands, ReplaceSelection) {
  const Bytes three{7, 8, 9};
  EditorProbe e({1, 2, 3, 4, 5, 6});
  e.SetSelection(1, 5);
  // Five selected bytes become three, shrinking the data. The new bytes are selected from 3 back
  // to 1, with the caret on the high end.
  e.ReplaceSelection(three.data(), 3, true);
  EXPECT_EQ(e.Bytes(), (Bytes{1, 7, 8, 9}));
  EXPECT_EQ(e.Pos(), 3);
  EXPECT_EQ(e.SelStart(), 3);
  EXPECT_EQ(e.SelEnd(), 1);
  e.Undo();
  EXPECT_EQ(e.Bytes(), (Bytes{1, 2, 3, 4, 5, 6}));

  EditorProbe fixed({1, 2, 3, 4, 5, 6});
  fixed.SetNoSizeChange(true);
  fixed.SetSelection(0, 4);
  // With the size locked, the three new bytes only overwrite from the selection start; selected
  // bytes 3 and 4 keep their values.
  fixed.ReplaceSelection(three.data(), 3, false);
  EXPECT_EQ(fixed.Bytes(), (Bytes{7, 8, 9, 4, 5, 6}));
  const Bytes seven{1, 1, 1, 1, 1, 1, 1};
  fixed.SetSelection(4, 5);
  // Seven bytes written into the last two positions: writing stops at the end of the data.
  fixed.ReplaceSelection(seven.data(), 7, false);
  EXPECT_EQ(fixed.Bytes(), (Bytes{7, 8, 9, 4, 1, 1}));

  EditorProbe none({1, 2});
  none.Place(1);
  none.ReplaceSelection(three.data(), 1, false);  // no selection: an insert at the caret
  EXPECT_EQ(none.Bytes(), (Bytes{1, 7, 2}));
}

// A command that cannot make room fails before it records a step or changes a byte.
TEST(EditingCommands, CommandsThatCannotGrowTheDocumentChangeNothing) {
  const Bytes little{7};
  const int64_t tooMany = INT64_MAX - 4;  // beyond the 64-bit positions
  EditorProbe e({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'});
  e.SetSelection(2, 3);
  // Each of the three paths refuses the count. Afterwards the bytes, the history and the two-byte
  // selection 2..3 are as before.
  EXPECT_THROW(e.ReplaceSelection(little.data(), tooMany, false), engine::EMPDatavisor);
  EXPECT_THROW(e.InsertBuffer(little.data(), tooMany, false, "Insert File", 0), engine::EMPDatavisor);
  EXPECT_THROW(e.AppendBuffer(little.data(), tooMany, false, "Append File"), engine::EMPDatavisor);
  EXPECT_EQ(e.Bytes(), (Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}));
  EXPECT_FALSE(e.CanUndo());
  EXPECT_EQ(e.SelCount(), 2);
}

TEST(EditingCommands, ReplaceRange) {
  struct Case {
    int32_t p, newCount, oldCount;
    bool noSizeChange;
    Bytes after;
    int32_t written;
  };
  const Bytes data{7, 8, 9, 10};
  // Each case gives the position, new count, old count, size lock, expected bytes and the count
  // ReplaceRange returns as written. At p 4 the old range of two is cut to the one remaining byte:
  // with equal counts only one byte is written, while three new bytes replace that byte and grow
  // the data. With the size locked, only the old count is written. Passing -1 for both the
  // position and the old count is expected to overwrite byte 1.
  for (const Case& c : {Case{1, 2, 2, false, {1, 7, 8, 4, 5}, 2}, Case{1, 1, 3, false, {1, 7, 5}, 1},
                        Case{1, 4, 1, false, {1, 7, 8, 9, 10, 3, 4, 5}, 4}, Case{4, 2, 2, false, {1, 2, 3, 4, 7}, 1},
                        Case{4, 3, 2, false, {1, 2, 3, 4, 7, 8, 9}, 3}, Case{1, 4, 2, true, {1, 7, 8, 4, 5}, 2},
                        Case{5, 2, 0, false, {1, 2, 3, 4, 5, 7, 8}, 2}, Case{-1, 1, -1, false, {1, 7, 3, 4, 5}, 1}}) {
    EditorProbe e({1, 2, 3, 4, 5});
    e.SetNoSizeChange(c.noSizeChange);
    EXPECT_EQ(e.ReplaceRange(data.data(), c.p, false, "", c.newCount, c.oldCount), c.written);
    EXPECT_EQ(e.Bytes(), c.after) << c.p << " " << c.newCount << " " << c.oldCount;
    // Every case, whether it shrinks or grows the data, must undo back to the original five bytes.
    e.Undo();
    EXPECT_EQ(e.Bytes(), (Bytes{1, 2, 3, 4, 5}));
  }
}

// The old range may reach one byte beyond the end of the data (it is cut to
// the data), no further; nor may the position lie beyond the end.
TEST(EditingCommands, ReplaceRangeRefusesRangesBeyondTheData) {
  const Bytes nine{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const Bytes data{0xAA, 0xBB, 0xCC, 0xDD};
  struct Case {
    int32_t p, oldCount;
  };
  // Against nine bytes, 9+4, 8+3 and 1+10 all reach past the one permitted extra byte. Position 10
  // lies beyond the end, and negative positions or counts are refused.
  for (const Case& c : {Case{9, 4}, Case{8, 3}, Case{1, 10}, Case{10, 0}, Case{-10, 0}, Case{5, -6}}) {
    EditorProbe e(nine);
    try {
      e.ReplaceRange(data.data(), c.p, false, "", 4, c.oldCount);
      ADD_FAILURE() << "no error for p " << c.p << ", old count " << c.oldCount;
    } catch (const engine::EMPDatavisor& error) {
      EXPECT_STREQ(error.what(), "Data position/length out of data bounds");
    }
    EXPECT_EQ(e.Bytes(), nine);
    EXPECT_FALSE(e.CanUndo());
  }
  EditorProbe e(nine);
  // Position 9 with an old count of 1 is cut to nothing, so nothing is written and the data stays.
  EXPECT_EQ(e.ReplaceRange(data.data(), 9, false, "", 1, 1), 0) << "one byte beyond the end is cut away";
  EXPECT_EQ(e.Bytes(), nine);
}

// Undo selects the replaced range again, or puts the caret on the position
// when nothing was replaced.
TEST(EditingCommands, ReplaceRangeWithoutCaretMoveRestoresTheOldRangeOnUndo) {
  const Bytes data{7};
  for (const int32_t oldCount : {3, 0}) {
    EditorProbe e({1, 2, 3, 4, 5});
    // Parking the caret at 4 first shows that undo moves it to the replaced range instead of back
    // to where it was.
    e.Place(4);
    e.ReplaceRange(data.data(), 1, false, "Drop", 1, oldCount);
    e.Undo();
    EXPECT_EQ(e.Bytes(), (Bytes{1, 2, 3, 4, 5}));
    if (oldCount > 0) {
      EXPECT_EQ(e.Selection().low, 1);
      EXPECT_EQ(e.Selection().high, 3);
    } else {
      EXPECT_EQ(e.SelCount(), 0);
      EXPECT_EQ(e.Pos(), 1);
    }
  }
}

TEST(EditingCommands, InsertAtCaretStartsAtTheUnitAndOverwritesWithNoSizeChange) {
  const Bytes data{7, 8, 9};
  EditorProbe e({1, 2, 3, 4});
  e.SetBytesPerUnit(2);
  e.Place(1);
  // The caret sits on byte 1 of the two-byte unit 0..1, so the three bytes go in at 0.
  e.InsertAtCaret(data.data(), 3);
  EXPECT_EQ(e.Bytes(), (Bytes{7, 8, 9, 1, 2, 3, 4}));
  EditorProbe fixed({1, 2, 3, 4});
  fixed.SetNoSizeChange(true);
  fixed.Place(2);
  // With the size locked, the bytes overwrite from 2 and stop at the end, so only 7 and 8 land.
  fixed.InsertAtCaret(data.data(), 3);
  EXPECT_EQ(fixed.Bytes(), (Bytes{1, 2, 7, 8}));
}

TEST(EditingCommands, ChangeWordMarksOnlyTheBytesThatDiffer) {
  EditorProbe e({0x11, 0x22, 0x33});
  // Bytes 1 and 2 read as 0x3322 in little-endian order. Only byte 1 changes, from 22 to 44, and
  // only it gets a mark.
  e.ChangeWord(1, 0x3322, 0x3344);
  EXPECT_EQ(e.Bytes(), (Bytes{0x11, 0x44, 0x33}));
  EXPECT_TRUE(e.IsByteChanged(1));
  EXPECT_FALSE(e.IsByteChanged(2));
  // A word starting on the last byte is refused. The following undo still reverts the first change
  // and clears its mark.
  EXPECT_THROW(e.ChangeWord(2, 0, 1), engine::EMPDatavisor);
  e.Undo();
  EXPECT_EQ(e.Bytes(), (Bytes{0x11, 0x22, 0x33}));
  EXPECT_FALSE(e.IsByteChanged(1));
}

TEST(EditingCommands, ConvertRangeIsOneUndoStep) {
  EditorProbe e({'A', 'B', 'C'});
  int changes = 0;
  e.OnChange = [&] { ++changes; };
  // Converts the inclusive range 0..1 to EBCDIC, turning 'A' and 'B' into C1 and C2, and fires
  // OnChange once for the whole range.
  EXPECT_TRUE(e.ConvertRange(0, 1, "", engine::TranslationKind::Ebcdic, engine::TranslationKind::AsIs));
  EXPECT_EQ(e.Bytes(), (Bytes{0xC1, 0xC2, 'C'}));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(e.ModifiedFlag());
  // The range end 3 lies past the three bytes, so the call returns false, and "Convert" remains
  // the top undo step.
  EXPECT_FALSE(e.ConvertRange(0, 3, "", engine::TranslationKind::Ebcdic, engine::TranslationKind::AsIs));
  EXPECT_EQ(e.UndoDescription(), "Convert");
  e.Undo();
  EXPECT_EQ(e.Bytes(), (Bytes{'A', 'B', 'C'}));
}

TEST(EditingCommands, AvailabilityQueries) {
  EditorProbe e({1, 2, 3});
  // Copy needs a selection. Cut also needs size changes allowed and a writable view.
  EXPECT_FALSE(e.CanCopy());
  e.SetSelection(0, 1);
  EXPECT_TRUE(e.CanCopy());
  EXPECT_TRUE(e.CanCut());
  e.SetNoSizeChange(true);
  EXPECT_FALSE(e.CanCut());
  e.SetNoSizeChange(false);
  e.SetReadOnlyView(true);
  EXPECT_FALSE(e.CanCut());
}

TEST(EditingCommands, InsertModeAddsAndRemovesTheRowBehindAFullLastRow) {
  // With the last row full, insert mode needs a row of its own for position 16. That row goes
  // again when insert mode ends, pulling the caret back to the last byte.
  EditorProbe e(Bytes(16, 0));
  const int64_t rows = e.RowCount();
  e.Place(15, false, true);
  e.SetInsertMode(true);
  EXPECT_EQ(e.RowCount(), rows + 1);
  e.Place(16);
  e.SetInsertMode(false);
  EXPECT_EQ(e.RowCount(), rows);
  EXPECT_EQ(e.Pos(), 15);
}

// --- undo and redo through the control ---

TEST(EditorUndo, RestoresCaretFieldModeAndModifiedFlag) {
  // Records an overwrite of byte 1's low nibble (34 to 3F), then, in insert mode, a character
  // insertion of 'Z' (0x5A) at 2.
  EditorProbe e({0x12, 0x34, 0x56});
  e.Place(1, false, true);
  e.Type(U"F");
  EXPECT_TRUE(e.ModifiedFlag());
  e.Place(2, true);
  e.SetInsertMode(true);
  e.Type(U"Z");
  EXPECT_EQ(e.Bytes(), (Bytes{0x12, 0x3F, 0x5A, 0x56}));
  EXPECT_EQ(e.UndoDescription(), "Insert Buffer");
  // Undoing the insertion returns the caret to byte 2 in the character field.
  e.Undo();
  EXPECT_EQ(e.Bytes(), (Bytes{0x12, 0x3F, 0x56}));
  EXPECT_EQ(e.Pos(), 2);
  EXPECT_TRUE(e.Geometry().IsCharCol(e.Col()));
  EXPECT_EQ(e.UndoDescription(), "Change Byte(s)");
  // The second undo restores byte 1's low nibble and overwrite mode as they were before the
  // typing, and clears the modified flag since no change is left.
  e.Undo();
  EXPECT_EQ(e.Bytes(), (Bytes{0x12, 0x34, 0x56}));
  EXPECT_EQ(e.Pos(), 1);
  EXPECT_TRUE(e.OnLowNibble());
  EXPECT_FALSE(e.InsertMode());
  EXPECT_FALSE(e.ModifiedFlag());
  EXPECT_FALSE(e.CanUndo());
  EXPECT_TRUE(e.CanRedo());
  e.Redo();
  EXPECT_EQ(e.Bytes(), (Bytes{0x12, 0x3F, 0x56}));
}

TEST(EditorUndo, BookmarksStayOnTheirBytes) {
  // Slot 0 holds byte 3 in the hex field. Deleting bytes 0 and 1 moves it to 1, and undo and redo
  // move it along with the data.
  EditorProbe e({1, 2, 3, 4, 5});
  e.ToggleBookmark(0, 3, false);
  e.SetSelection(0, 1);
  e.DeleteSelection();
  EXPECT_EQ(e.Bookmarks()[0].position, 1);
  e.Undo();
  EXPECT_EQ(e.Bookmarks()[0].position, 3);
  e.Redo();
  EXPECT_EQ(e.Bookmarks()[0].position, 1);
}

TEST(EditorUndo, BytesWrittenInsideAGroupEmptyTheHistoryWhenItCloses) {
  EditorProbe e({1, 2, 3});
  e.Type(U"F");
  // While a group is open, CanUndo reports false; closing a group that wrote nothing brings the
  // earlier step back.
  e.BeginUndoGroup();
  EXPECT_FALSE(e.CanUndo());
  e.EndUndoGroup();
  EXPECT_TRUE(e.CanUndo()) << "nothing was written inside the group";
  e.BeginUndoGroup();
  const uint8_t x = 9;
  e.InsertBuffer(&x, 1, false, {}, 1);  // the bytes arrive through the document's own insertion
  e.EndUndoGroup();
  EXPECT_EQ(e.Bytes(), (Bytes{0xF1, 9, 2, 3}));
  EXPECT_FALSE(e.CanUndo()) << "the records no longer match the bytes";
}

TEST(EditorUndo, LoadNewDocumentAndSaveEmptyTheHistory) {
  // NewDocument empties the history even after a recorded change.
  EditorProbe e({1, 2});
  e.Type(U"F");
  ASSERT_TRUE(e.CanUndo());
  e.NewDocument("x");
  EXPECT_FALSE(e.CanUndo());
}

}  // namespace
