/*
 * Checks the undo storage's byte layout of a record, its size per kind, and its trimming to
 * MaxUndo. It also covers recovery from a corrupt length, admission and bounds checks,
 * descriptions, groups, attached selections and read-only or out-of-step data. Most tests drive a
 * TestDocument's commands and inspect doc.undo through RecordCount, Size and Memory. Raw fields
 * are read with ReadInt and ReadInt64 at fixed offsets. Refusals are caught as EMPDatavisor text
 * through ErrorOf.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineErrors.h"
#include "engine/core/UndoStorageRecord.h"
#include "tests/common/ErrorText.h"
#include "tests/engine/core/UndoStorageTestDocument.h"

using namespace engine;
using testutil::ErrorOf;
using undo_record::ReadInt;
using undo_record::ReadInt64;
using undo_test::TestDocument;

// The record is laid out from offset 0 as: length, flags, caret, position, count and old count.
// Then come the translation byte, bytes per unit (4), and the kept old bytes. Next are the
// description text, its 4-byte length and the 24-byte selection. The record ends with the length
// again. The fixed part is 45 header bytes plus the 4 trailing bytes, giving 49. With 2 old bytes,
// 6 description bytes, 4 and 24, that makes 85.
TEST(UndoStorageRecord, LayoutOfARecordWithDescriptionAndSelection) {
  TestDocument doc({0x10, 0x11, 0x12, 0x13});
  doc.view = {.caretPosition = 2, .lowNibble = true, .charField = false, .insertMode = true,
              .unicodeChars = true, .unicodeBigEndian = true, .modified = false, .translation = static_cast<uint8_t>(TranslationKind::Ebcdic),
              .bytesPerUnit = 2, .hasSelection = true, .selection = {1, 2, 2}};
  doc.SetChangeMark(2, true);
  doc.ChangeBytes(1, {0xAA, 0xBB}, "Typing");

  const uint8_t* r = doc.undo.Memory();
  const int32_t length = 2 + 49 + 6 + 4 + 24;
  ASSERT_EQ(doc.undo.Size(), length);
  EXPECT_EQ(ReadInt(r + 0), length);
  // The expected flag word follows from the view settings and change marks set above; it is
  // compared as a whole.
  EXPECT_EQ(uint32_t(ReadInt(r + 4)), (1u << 0) | (1u << 12) | (1u << 14) | (1u << 16) | (1u << 17) |
                                          (1u << 18) | (1u << 19) | (1u << 20));
  EXPECT_EQ(ReadInt64(r + 8), 2);   // caret
  EXPECT_EQ(ReadInt64(r + 16), 1);  // position
  EXPECT_EQ(ReadInt64(r + 24), 2);  // count
  EXPECT_EQ(ReadInt64(r + 32), 0);  // old count
  EXPECT_EQ(r[40], static_cast<uint8_t>(TranslationKind::Ebcdic));
  EXPECT_EQ(ReadInt(r + 41), 2);  // bytes per unit
  // The record keeps the two bytes at positions 1 and 2 as they were before ChangeBytes wrote 0xAA
  // and 0xBB.
  EXPECT_EQ(r[45], 0x11);         // the old bytes
  EXPECT_EQ(r[46], 0x12);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 47), 6), "Typing");
  EXPECT_EQ(ReadInt(r + 53), 6);
  EXPECT_EQ(ReadInt64(r + 57), 1);  // selection: lower, upper, first end
  EXPECT_EQ(ReadInt64(r + 65), 2);
  EXPECT_EQ(ReadInt64(r + 73), 2);
  // The length is stored again as the last four bytes of the record.
  EXPECT_EQ(ReadInt(r + 81), length);
  EXPECT_TRUE(doc.modified);
}

// A record with no description or selection is 49 bytes plus the data it keeps. Three removed
// bytes give 52, and replacing two old bytes gives 51. Converting 0..4 keeps the five inclusive
// bytes, giving 54. Converting 0..0 with a nine-character description gives 49+1+9+4 = 63. Insert
// and append records are 50 bytes however many bytes are inserted.
TEST(UndoStorageRecord, SizesByKind) {
  struct Case { const char* what; std::function<void(TestDocument&)> command; int32_t length; };
  const Case cases[] = {
      {"one byte changed", [](TestDocument& d) { d.ChangeBytes(0, {1}); }, 50},
      {"three bytes removed", [](TestDocument& d) { d.Remove(1, 3); }, 52},
      {"insert keeps no data",
       [](TestDocument& d) {
         d.Insert(1, {1, 2, 3, 4});
       },
       50},
      {"replace keeps the old bytes",
       [](TestDocument& d) {
         d.Replace(0, 2, {9, 9, 9, 9, 9});
       },
       51},
      {"replace of nothing", [](TestDocument& d) { d.Replace(0, 0, {9}); }, 50},
      {"append keeps no data",
       [](TestDocument& d) {
         d.Append({1, 2});
       },
       50},
      {"nibble insert keeps one byte", [](TestDocument& d) { d.InsertNibble(2, true); }, 50},
      {"conversion keeps the range",
       [](TestDocument& d) { d.Convert(0, 4, TranslationKind::Ebcdic, TranslationKind::AsIs); }, 54},
      {"conversion with a description",
       [](TestDocument& d) { d.Convert(0, 0, TranslationKind::Ebcdic, TranslationKind::AsIs, "To EBCDIC"); }, 63},
  };
  for (const Case& c : cases) {
    TestDocument doc({1, 2, 3, 4, 5});
    c.command(doc);
    EXPECT_EQ(doc.undo.Size(), c.length) << c.what;
    EXPECT_EQ(doc.undo.RecordCount(), 1) << c.what;
  }
}

// Each one-byte change record is 50 bytes. Before the third record the size is 100, not above the
// limit, so it grows to 150. Before the fourth it is 150, above 100, so the oldest record is
// dropped first, leaving three records and 150 bytes.
TEST(UndoStorage, MaxUndoDropsTheOldestBeforeRecording) {
  TestDocument doc({0, 0, 0, 0, 0});
  doc.maxUndo = 100;
  for (int i = 0; i < 4; ++i) doc.ChangeBytes(i, {uint8_t(i + 1)});
  EXPECT_EQ(doc.undo.RecordCount(), 3);
  EXPECT_EQ(doc.undo.Size(), 150);
  while (doc.undo.CanUndo()) doc.undo.Undo();
  // The dropped first change stays applied after everything else is undone.
  EXPECT_EQ(doc.Bytes(), std::vector<uint8_t>({1, 0, 0, 0, 0})) << "the first change could no longer be undone";

  TestDocument unbounded({0, 0});
  unbounded.maxUndo = 0;
  // A MaxUndo of 0 sets no limit, so all 50 records are kept.
  for (int i = 0; i < 50; ++i) unbounded.ChangeBytes(i % 2, {uint8_t(i + 1)});
  EXPECT_EQ(unbounded.undo.RecordCount(), 50);
}

// The 200-byte removal makes a 249-byte record, which is kept although it is above 100. The next
// step drops it before recording and leaves only the new 50-byte record.
TEST(UndoStorage, OneLargeRecordMayExceedMaxUndoUntilTheNextStep) {
  TestDocument doc(std::vector<uint8_t>(300, 7));
  doc.maxUndo = 100;
  doc.Remove(0, 200);
  EXPECT_EQ(doc.undo.Size(), 249);
  doc.ChangeBytes(0, {1});
  EXPECT_EQ(doc.undo.RecordCount(), 1);
  EXPECT_EQ(doc.undo.Size(), 50);
}

TEST(UndoStorage, CorruptOldestRecordEmptiesTheHistory) {
  TestDocument doc({0, 0, 0});
  doc.maxUndo = 60;
  doc.ChangeBytes(0, {1});
  doc.ChangeBytes(1, {2});
  // Two records of 50 make 100, above the limit of 60, so the oldest is dropped before the third
  // is recorded.
  doc.ChangeBytes(2, {3});  // one record gets dropped, which reads the oldest length
  ASSERT_EQ(doc.undo.RecordCount(), 2);
  // Writes a length of 12 into the oldest record's leading length field.
  undo_record::WriteInt(const_cast<uint8_t*>(doc.undo.Memory()), 12);
  doc.ChangeBytes(0, {4});
  // Dropping a record whose length reads wrong empties the whole history instead of walking the
  // bytes.
  EXPECT_EQ(doc.undo.RecordCount(), 1) << "only the new record is left";
  EXPECT_EQ(doc.undo.Size(), 50);
}

// CaptureUndoView runs inside CreateUndo before WriteBytes sets modified, so the record holds the
// caret at 1, the low nibble and an unmodified document. Undo restores all three.
TEST(UndoStorage, TypingOverAByteAndUndoingRestoresByteViewAndMark) {
  TestDocument doc({0x00, 0x12, 0x34});
  doc.view.caretPosition = 1;
  doc.view.lowNibble = true;
  doc.view.charField = false;
  doc.ChangeBytes(1, {0x1A});
  doc.view.caretPosition = 2;
  doc.view.lowNibble = false;
  ASSERT_TRUE(doc.ChangeMark(1));

  doc.undo.Undo();
  EXPECT_EQ(doc.Bytes(), std::vector<uint8_t>({0x00, 0x12, 0x34}));
  EXPECT_EQ(doc.view.caretPosition, 1);
  EXPECT_TRUE(doc.view.lowNibble);
  EXPECT_FALSE(doc.ChangeMark(1));
  EXPECT_FALSE(doc.modified);
  // undoNotices counts the document's UndoApplied callbacks, one per undo.
  EXPECT_EQ(doc.undoNotices, 1);

  ASSERT_TRUE(doc.undo.CanRedo());
  doc.undo.Redo();
  EXPECT_EQ(doc.Bytes(), std::vector<uint8_t>({0x00, 0x1A, 0x34}));
  EXPECT_TRUE(doc.ChangeMark(1));
  // Redo restores the view as it was when the undo was made, caret 2, not the view saved in the
  // record.
  EXPECT_EQ(doc.view.caretPosition, 2);
  EXPECT_TRUE(doc.modified);
  EXPECT_TRUE(doc.undo.CanUndo());
  EXPECT_FALSE(doc.undo.CanRedo());
}

// The history keeps only the last undone record for redo, and any new change discards it.
TEST(UndoStorage, RedoOnlyBetweenAnUndoAndTheNextChange) {
  TestDocument doc({0, 0, 0});
  doc.ChangeBytes(0, {1});
  doc.ChangeBytes(1, {2});
  doc.undo.Undo();
  doc.ChangeBytes(2, {3});
  EXPECT_FALSE(doc.undo.CanRedo()) << "a new change discards redo";

  doc.undo.Undo();  // 2 -> 0
  doc.undo.Undo();  // 0 -> 0
  EXPECT_EQ(doc.Bytes(), std::vector<uint8_t>({0, 0, 0}));
  doc.undo.Redo();
  // After two undos only the change undone last, the first one, can be redone.
  EXPECT_EQ(doc.Bytes(), std::vector<uint8_t>({1, 0, 0})) << "only the second undone change is redone";
  EXPECT_FALSE(doc.undo.CanRedo());
  doc.undo.Redo();
  EXPECT_EQ(doc.Bytes(), std::vector<uint8_t>({1, 0, 0}));
  doc.undo.Undo();
  EXPECT_EQ(doc.Bytes(), std::vector<uint8_t>({0, 0, 0})) << "the redone record is back in the history";
  EXPECT_FALSE(doc.undo.CanUndo());
}

// Admits and CreateUndo follow the same rules. On an empty buffer only insert, append and
// AllDataSaved are taken, plus groups with enough records. Under NoSizeChange only changes,
// conversions and same-size replaces are taken. A refused step throws kCannotUpdateUndoMessage,
// leaves no record and does not mark the document modified.
TEST(UndoStorage, Admission) {
  struct Case { const char* what; std::vector<uint8_t> bytes; bool noSizeChange; UndoKind kind; int32_t count;
                int32_t oldCount; bool admitted; };
  using K = UndoKind;
  const Case cases[] = {
      {"change on an empty buffer", {}, false, K::ChangeBytes, 1, 0, false},
      {"insert on an empty buffer", {}, false, K::InsertBuffer, 1, 0, true},
      {"append on an empty buffer", {}, false, K::AppendBuffer, 1, 0, true},
      {"all data saved on an empty buffer", {}, false, K::AllDataSaved, 0, 0, true},
      {"group on an empty buffer with too few records", {}, false, K::Group, 1, 0, false},
      {"change with no size change", {1}, true, K::ChangeBytes, 1, 0, true},
      {"convert with no size change", {1}, true, K::Convert, 1, 0, true},
      {"remove with no size change", {1}, true, K::RemoveData, 1, 0, false},
      {"insert with no size change", {1}, true, K::InsertBuffer, 1, 0, false},
      {"append with no size change", {1}, true, K::AppendBuffer, 1, 0, false},
      {"nibble insert with no size change", {1}, true, K::InsertNibble, 0, 0, false},
      {"nibble delete with no size change", {1}, true, K::DeleteNibble, 0, 0, false},
      {"same-size replace with no size change", {1}, true, K::Replace, 1, 1, true},
      {"growing replace with no size change", {1}, true, K::Replace, 2, 1, false},
  };
  for (const Case& c : cases) {
    TestDocument doc(c.bytes);
    doc.noSizeChange = c.noSizeChange;
    EXPECT_EQ(doc.undo.Admits(c.kind, c.count, c.oldCount), c.admitted) << c.what;
    // ErrorOf yields the text of the EMPDatavisor the call throws, and an empty string when it
    // completes.
    const std::string error = ErrorOf<EMPDatavisor>([&] { doc.undo.CreateUndo(c.kind, 0, "", c.oldCount, c.count); });
    EXPECT_EQ(error, c.admitted ? "" : kCannotUpdateUndoMessage) << c.what;
    EXPECT_EQ(doc.modified, c.admitted) << c.what;
    EXPECT_EQ(doc.undo.RecordCount(), c.admitted ? 1 : 0) << c.what;
  }

  // A group on a buffer emptied meanwhile is admitted when enough records exist.
  TestDocument doc({1, 2});
  // Removing both bytes leaves one record on an empty buffer, so a group over one record is
  // admitted and one over two is not.
  doc.Remove(0, 2);
  EXPECT_TRUE(doc.undo.Admits(UndoKind::Group, 1, 0));
  EXPECT_FALSE(doc.undo.Admits(UndoKind::Group, 2, 0));
}

// The refused ranges run past the data: bytes 2..3 of three, four bytes of three, an old count of
// 3 at 1, an insert at 4, a nibble at 3, and a start of -1. Each is refused with
// kOutOfBoundsMessage before anything is recorded or discarded.
TEST(UndoStorage, RangesBeyondTheDataAreRefusedBeforeRecording) {
  TestDocument doc({1, 2, 3});
  doc.ChangeBytes(0, {5});
  doc.undo.Undo();
  ASSERT_TRUE(doc.undo.CanRedo());
  using K = UndoKind;
  for (auto [kind, position, oldCount, count] : {std::tuple{K::ChangeBytes, 2, 0, 2}, {K::RemoveData, 0, 0, 4},
                                                 {K::Replace, 1, 3, 1}, {K::InsertBuffer, 4, 0, 1},
                                                 {K::DeleteNibble, 3, 0, 0}, {K::Convert, -1, 0, 1}}) {
    EXPECT_EQ(ErrorOf<EMPDatavisor>([&] { doc.undo.CreateUndo(kind, position, "", oldCount, count); }), kOutOfBoundsMessage);
  }
  EXPECT_TRUE(doc.undo.CanRedo()) << "nothing changed";
  // The record undone above has left the history while its redo is still kept, so the count is 0.
  EXPECT_EQ(doc.undo.RecordCount(), 0);
}

// With no history the text is "No Undo". A record without a description shows its kind's own name,
// and a description replaces it. A read-only view also shows "No Undo", and ClearUndo empties the
// history and discards redo.
TEST(UndoStorage, Descriptions) {
  TestDocument doc({1, 2, 3, 4});
  EXPECT_EQ(doc.undo.UndoDescription(), "No Undo");
  doc.Remove(0, 1);
  EXPECT_EQ(doc.undo.UndoDescription(), "Remove Data");
  doc.Convert(0, 1, TranslationKind::Mac, TranslationKind::Ebcdic, "To Mac");
  EXPECT_EQ(doc.undo.UndoDescription(), "To Mac");
  doc.readOnlyView = true;
  EXPECT_EQ(doc.undo.UndoDescription(), "No Undo");
  doc.readOnlyView = false;
  doc.undo.Undo();
  EXPECT_EQ(doc.undo.UndoDescription(), "Remove Data") << "the newest record's own text";
  doc.undo.Redo();
  EXPECT_EQ(doc.undo.UndoDescription(), "To Mac");
  doc.undo.ClearUndo();
  EXPECT_EQ(doc.undo.UndoDescription(), "No Undo");
  EXPECT_FALSE(doc.undo.CanRedo());
}

// GroupLast(2, name) adds a fourth record that covers the two before it. One undo pops the group
// and both records it covers, which leaves only the first change.
TEST(UndoStorage, GroupUndoesItsRecordsAsOneStepAndCannotBeRedone) {
  TestDocument doc({1, 2, 3, 4, 5, 6});
  doc.ChangeBytes(0, {9}, "First");
  doc.Remove(1, 2);               // a drag-move: delete, then insert elsewhere
  doc.Insert(2, {2, 3});
  doc.undo.GroupLast(2, "Data Moved");
  EXPECT_EQ(doc.undo.UndoDescription(), "Data Moved");
  EXPECT_EQ(doc.undo.RecordCount(), 4);

  doc.undo.Undo();
  EXPECT_EQ(doc.Bytes(), std::vector<uint8_t>({9, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(doc.undo.CanRedo());
  EXPECT_EQ(doc.undo.RecordCount(), 1);
  EXPECT_EQ(doc.undo.UndoDescription(), "First");

  // Undoing a later record brings the group's name back as the menu text.
  doc.Remove(0, 1);
  doc.Remove(0, 1);
  // The 300-character name is cut to 255 characters.
  doc.undo.GroupLast(2, std::string(300, 'x'));
  doc.ChangeBytes(0, {7});
  // Undoing the later change makes the group the newest record again, so its stored name is the
  // text once more.
  doc.undo.Undo();
  EXPECT_EQ(doc.undo.UndoDescription(), std::string(255, 'x'));
}

// Groups nest by depth. While one is open, CreateUndo still checks the step and marks the document
// modified but adds no record, and undo is unavailable. A WriteBytes during the group makes
// EndGroup discard the history.
TEST(UndoStorage, OpenGroupSuspendsRecordingAndAWrittenGroupEmptiesTheHistory) {
  TestDocument doc({1, 2, 3});
  doc.ChangeBytes(0, {9});
  doc.undo.BeginGroup();
  doc.undo.BeginGroup();
  doc.modified = false;
  doc.undo.CreateUndo(UndoKind::ChangeBytes, 1, "", 0, 1);
  EXPECT_TRUE(doc.modified) << "admitted steps mark the document even in a group";
  EXPECT_EQ(doc.undo.RecordCount(), 1);
  // The history stays as it was, one record, but cannot be reached while a group is open.
  EXPECT_FALSE(doc.undo.CanUndo());
  EXPECT_EQ(doc.undo.UndoDescription(), "No Undo");
  doc.undo.Undo();
  EXPECT_EQ(doc.undo.RecordCount(), 1) << "an unreachable history is kept";
  doc.undo.EndGroup();
  doc.undo.EndGroup();
  // EndGroup at depth zero leaves the depth at zero.
  doc.undo.EndGroup();  // never below zero
  EXPECT_EQ(doc.undo.GroupDepth(), 0);
  EXPECT_TRUE(doc.undo.CanUndo()) << "nothing was written inside the group";

  doc.undo.BeginGroup();
  const uint8_t b = 0x55;
  // WriteBytes calls NoteDataWritten, which is how the storage learns that data changed inside the
  // group.
  doc.WriteBytes(&b, 0, 1);
  doc.undo.EndGroup();
  EXPECT_FALSE(doc.undo.CanUndo()) << "records no longer match the bytes";
  EXPECT_EQ(doc.Bytes(), std::vector<uint8_t>({0x55, 2, 3}));
}

// AttachSelection adds a 24-byte selection block to the newest record, only once per record. With
// two old bytes at 1 undo restores the selection {1, 2, 1}. With no old bytes the upper bound is
// -1. In both cases the caret goes to 1.
TEST(UndoStorage, AttachedSelectionIsRestoredByUndo) {
  struct Case { int32_t oldCount; UndoSelection expected; };
  for (const Case& c : {Case{2, {1, 2, 1}}, Case{0, {1, -1, 1}}}) {
    TestDocument doc({1, 2, 3, 4});
    doc.view.caretPosition = 3;
    doc.Replace(1, c.oldCount, {7, 7, 7});
    const int64_t before = doc.undo.Size();
    doc.undo.AttachSelection(1, c.oldCount);
    EXPECT_EQ(doc.undo.Size(), before + 24);
    doc.undo.AttachSelection(1, c.oldCount);
    EXPECT_EQ(doc.undo.Size(), before + 24) << "a record has one selection block";
    doc.undo.Undo();
    EXPECT_EQ(doc.Bytes(), std::vector<uint8_t>({1, 2, 3, 4}));
    EXPECT_TRUE(doc.view.hasSelection);
    EXPECT_EQ(doc.view.selection, c.expected);
    EXPECT_EQ(doc.view.caretPosition, 1);
  }
}

// After the undo the newest record is the Replace, and attaching to it must leave the pending redo
// of the ChangeBytes usable.
TEST(UndoStorage, AttachingToARecordWithAPoppedSuccessorKeepsRedoIntact) {
  TestDocument doc({1, 2, 3, 4});
  doc.Replace(0, 1, {8, 8});
  doc.ChangeBytes(3, {6});
  doc.undo.Undo();
  doc.undo.AttachSelection(0, 1);
  doc.undo.Redo();
  EXPECT_EQ(doc.Bytes(), std::vector<uint8_t>({8, 8, 2, 6, 4}));
  doc.undo.Undo();
  doc.undo.Undo();
  EXPECT_EQ(doc.Bytes(), std::vector<uint8_t>({1, 2, 3, 4}));
  // The selection attached at 0 over one old byte comes back as {0, 0, 0}.
  EXPECT_EQ(doc.view.selection, (UndoSelection{0, 0, 0}));
}

// An undo with no record only clears the storage and sends no UndoApplied, and a second undo with
// nothing left keeps the pending redo.
TEST(UndoStorage, UndoWithNothingToUndoClearsSilently) {
  TestDocument doc({1});
  doc.undo.Undo();
  EXPECT_EQ(doc.undo.Size(), 0);
  EXPECT_EQ(doc.undoNotices, 0);
  doc.ChangeBytes(0, {2});
  doc.undo.Undo();
  doc.undo.Undo();
  EXPECT_TRUE(doc.undo.CanRedo()) << "the redo survives";
  doc.undo.Redo();
  EXPECT_EQ(doc.Bytes(), std::vector<uint8_t>({2}));
}

// A read-only view makes CanUndo and CanRedo false, and Undo then leaves the bytes as they are.
TEST(UndoStorage, ReadOnlyViewMakesUndoAndRedoUnavailable) {
  TestDocument doc({1});
  doc.ChangeBytes(0, {2});
  doc.readOnlyView = true;
  EXPECT_FALSE(doc.undo.CanUndo());
  doc.undo.Undo();
  EXPECT_EQ(doc.Bytes(), std::vector<uint8_t>({2}));
  doc.readOnlyView = false;
  doc.undo.Undo();
  doc.readOnlyView = true;
  EXPECT_FALSE(doc.undo.CanRedo());
}

// SetBytes changes the data without the storage knowing. The newest record then points at position
// 0 of empty data, so undo does not apply it and the history is emptied.
TEST(UndoStorage, RecordOutOfStepWithTheDataIsNotApplied) {
  TestDocument doc({1, 2, 3, 4});
  doc.Remove(2, 2);
  doc.SetBytes({1});  // the data shrank behind the storage's back
  doc.ChangeBytes(0, {5});
  doc.SetBytes({});
  doc.undo.Undo();
  EXPECT_TRUE(doc.Bytes().empty());
  EXPECT_EQ(doc.undo.RecordCount(), 0);
}
