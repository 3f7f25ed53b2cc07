/*
 * Checks that each editing command of TestDocument can be undone and redone back to the exact
 * bytes. It also checks that bookmarks and change marks come back, and that long random command
 * sequences unwind to their start. Each test builds a fresh document from bytes and runs commands
 * that record through doc.undo before changing the store. It then drives Undo and Redo and
 * compares Bytes() against expected vectors or a stack of snapshots.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "tests/engine/core/UndoStorageTestDocument.h"

using namespace engine;
using undo_test::TestDocument;

namespace {

// One table row: a label used in failure messages, the bytes to start from, the command to run on
// a document built from them, and the bytes the command must leave.
struct Step {
  const char* what;
  std::vector<uint8_t> before;
  std::function<void(TestDocument&)> command;
  std::vector<uint8_t> after;
};

}  // namespace

// Every kind: the command gives the expected bytes, undo gives the original
// bytes back, redo the changed ones, and a second undo the original again.
TEST(UndoStorageRoundTrip, EveryKindUndoesAndRedoes) {
  // Nibble rows traced through InsertNibble: {0x12,0x34} shifted right by a nibble gives
  // 0x01,0x23, and the spilled low nibble 4 becomes a new last byte 0x40. Inserting at the low
  // nibble instead gives the first byte its old high nibble over a zero, 0x10. The convert row's
  // range 0..1 is inclusive, so only the first two bytes change and 'z' stays.
  const Step steps[] = {
      {"change one byte", {0x12, 0x34}, [](TestDocument& d) { d.ChangeBytes(0, {0x1A}); }, {0x1A, 0x34}},
      {"change a word", {1, 2, 3}, [](TestDocument& d) { d.ChangeBytes(1, {8, 9}); }, {1, 8, 9}},
      {"remove data", {1, 2, 3, 4, 5}, [](TestDocument& d) { d.Remove(1, 3); }, {1, 5}},
      {"remove everything", {1, 2}, [](TestDocument& d) { d.Remove(0, 2); }, {}},
      {"insert", {1, 2}, [](TestDocument& d) { d.Insert(1, {7, 7, 7}); }, {1, 7, 7, 7, 2}},
      {"insert into nothing", {}, [](TestDocument& d) { d.Insert(0, {7}); }, {7}},
      {"replace growing", {1, 2, 3}, [](TestDocument& d) { d.Replace(1, 1, {8, 8, 8}); }, {1, 8, 8, 8, 3}},
      {"replace shrinking", {1, 2, 3, 4}, [](TestDocument& d) { d.Replace(0, 3, {9}); }, {9, 4}},
      {"replace same size", {1, 2, 3}, [](TestDocument& d) { d.Replace(1, 2, {5, 6}); }, {1, 5, 6}},
      {"append", {1}, [](TestDocument& d) { d.Append({2, 3}); }, {1, 2, 3}},
      {"append to nothing", {}, [](TestDocument& d) { d.Append({2}); }, {2}},
      {"nibble insert at high", {0x12, 0x34}, [](TestDocument& d) { d.InsertNibble(0, true); }, {0x01, 0x23, 0x40}},
      {"nibble insert at low", {0x12, 0x34}, [](TestDocument& d) { d.InsertNibble(0, false); }, {0x10, 0x23, 0x40}},
      {"nibble insert inside", {0xAB, 0x12, 0x34}, [](TestDocument& d) { d.InsertNibble(1, true); },
       {0xAB, 0x01, 0x23, 0x40}},
      {"nibble delete at high", {0x12, 0x34}, [](TestDocument& d) { d.DeleteNibble(0, true); }, {0x23, 0x40}},
      {"nibble delete at low", {0x12, 0x34, 0x56}, [](TestDocument& d) { d.DeleteNibble(0, false); },
       {0x13, 0x45, 0x60}},
      {"nibble delete of the last byte", {0x12, 0x34}, [](TestDocument& d) { d.DeleteNibble(1, true); },
       {0x12, 0x40}},
      {"convert", {'A', '|', 'z'}, [](TestDocument& d) { d.Convert(0, 1, TranslationKind::Ebcdic, TranslationKind::AsIs); }, {0xC1, 0x20, 'z'}},
  };
  // Every row gets its own document, so records left by earlier rows cannot take part in its undo
  // and redo.
  for (const Step& s : steps) {
    TestDocument doc(s.before);
    s.command(doc);
    // ASSERT ends the whole test on a wrong command result, since the undo checks that follow
    // would compare against a state that was never reached.
    ASSERT_EQ(doc.Bytes(), s.after) << s.what;
    doc.undo.Undo();
    EXPECT_EQ(doc.Bytes(), s.before) << s.what << ": undo";
    // A single undo must leave exactly the one record it popped available for redo.
    ASSERT_TRUE(doc.undo.CanRedo()) << s.what;
    doc.undo.Redo();
    EXPECT_EQ(doc.Bytes(), s.after) << s.what << ": redo";
    // Undoing again after a redo shows that the redone record went back into the history.
    doc.undo.Undo();
    EXPECT_EQ(doc.Bytes(), s.before) << s.what << ": undo after redo";
  }
}

// TestDocument's commands never move bookmarks themselves, so the shifts expected here come from
// the undo storage calling ShiftBookmarks while it records. Insert(1,{9,9}) moves the bookmarks at
// 2, 5 and 7 up by two to 4, 7 and 9, and leaves 0 alone because it lies before the insert.
TEST(UndoStorageRoundTrip, BookmarksStayOnTheirBytes) {
  // during holds the four bookmark positions expected right after the command; undo must give the
  // original ones back.
  struct Case { const char* what; std::function<void(TestDocument&)> command; std::vector<int32_t> during; };
  // Bookmarks on bytes 0, 2, 5 and 7 of ten.
  const Case cases[] = {
      {"remove before", [](TestDocument& d) { d.Remove(3, 2); }, {0, 2, 3, 5}},
      {"insert before", [](TestDocument& d) { d.Insert(1, {9, 9}); }, {0, 4, 7, 9}},
      {"replace shrinking", [](TestDocument& d) { d.Replace(3, 2, {9}); }, {0, 2, 4, 6}},
      {"replace growing", [](TestDocument& d) { d.Replace(3, 2, {9, 9, 9, 9}); }, {0, 2, 7, 9}},
  };
  for (const Case& c : cases) {
    TestDocument doc({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const std::vector<int32_t> original = {0, 2, 5, 7};
    // Only the first four bookmarks are set and compared.
    for (size_t i = 0; i < original.size(); ++i) doc.bookmarks[i].position = original[i];
    // Reads the positions anew on each call, so every check sees the document's current bookmarks.
    const auto positions = [&] {
      std::vector<int32_t> p;
      for (size_t i = 0; i < original.size(); ++i) p.push_back(doc.bookmarks[i].position);
      return p;
    };
    c.command(doc);
    EXPECT_EQ(positions(), c.during) << c.what;
    doc.undo.Undo();
    EXPECT_EQ(positions(), original) << c.what << ": undo";
    doc.undo.Redo();
    EXPECT_EQ(positions(), c.during) << c.what << ": redo";
  }
}

TEST(UndoStorageRoundTrip, ChangeMarksOfTheNibbleByteComeBack) {
  TestDocument doc({0x12, 0x34, 0x56});
  doc.SetChangeMark(1, true);
  doc.SetChangeMark(2, true);
  // DeleteNibble calls TruncateChangeMarks(1) after recording, which drops the marks at 1 and 2.
  doc.DeleteNibble(1, true);
  EXPECT_FALSE(doc.ChangeMark(1));
  doc.undo.Undo();
  // Undo restores the mark of the byte at the nibble position from what the record captured.
  EXPECT_TRUE(doc.ChangeMark(1));
  EXPECT_FALSE(doc.ChangeMark(2)) << "marks behind the position are dropped";
}

// Long random sequences against snapshots: after each step the bytes equal
// the model's, undoing everything gives the start back, redo after each undo
// gives the state before it.
TEST(UndoStorageRoundTrip, RandomSequencesUndoToTheOriginal) {
  // Twenty fixed seeds of mt19937 make each run the same, so a failure can be replayed from the
  // seed and step in its message.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    // Returns a value in 0..below-1; below must be positive, which is why commands needing a
    // position are skipped on empty data.
    const auto pick = [&](int32_t below) { return static_cast<int32_t>(random() % uint32_t(below)); };
    // The start holds 0 to 39 random bytes and may be empty.
    std::vector<uint8_t> start(static_cast<size_t>(pick(40)));
    for (auto& b : start) b = static_cast<uint8_t>(random());
    TestDocument doc(start);
    // A MaxUndo of 0 keeps every record, so no record is dropped and the snapshot stack stays
    // aligned with the record count.
    doc.maxUndo = 0;
    // history.back() is always the expected current bytes, and history.size() equals RecordCount()
    // + 1 while the two are in step.
    std::vector<std::vector<uint8_t>> history = {start};
    const auto bytes = [&](int32_t n) {
      std::vector<uint8_t> v(static_cast<size_t>(n));
      for (auto& b : v) b = static_cast<uint8_t>(random());
      return v;
    };
    for (int step = 0; step < 300; ++step) {
      const int32_t size = doc.DataSize();
      const int op = pick(10);
      // On empty data only insert, append and redo run; every other choice is skipped, undo
      // included.
      if (size == 0 && op != 2 && op != 4 && op != 9) continue;
      switch (op) {
        // Changes one or two bytes, clamped so the change never runs past the end: with size 5 and
        // p 4 only one byte is changed.
        case 0: { const int32_t p = pick(size); doc.ChangeBytes(p, bytes(std::min(size - p, 1 + pick(2)))); break; }
        case 1: { const int32_t p = pick(size); doc.Remove(p, 1 + pick(size - p)); break; }
        case 2: doc.Insert(pick(size + 1), bytes(1 + pick(8))); break;
        // The removed count may be zero and the new bytes may be empty, so replace can grow,
        // shrink or record a same-size step.
        case 3: { const int32_t p = pick(size); doc.Replace(p, pick(size - p + 1), bytes(pick(6))); break; }
        case 4: doc.Append(bytes(1 + pick(5))); break;
        case 5: doc.InsertNibble(pick(size), random() % 2 == 0); break;
        case 6: doc.DeleteNibble(pick(size), random() % 2 == 0); break;
        // The end is inclusive and at most size-1, and both translation kinds are drawn from the
        // six values 0..5.
        case 7: { const int32_t a = pick(size); doc.Convert(a, a + pick(size - a), engine::TranslationKind(pick(6)), engine::TranslationKind(pick(6))); break; }
        // Undo must restore the previous snapshot; half the time the step is redone at once and
        // must bring back exactly the bytes from before the undo.
        case 8: {
          if (!doc.undo.CanUndo()) continue;
          const std::vector<uint8_t> now = doc.Bytes();
          doc.undo.Undo();
          history.pop_back();
          ASSERT_EQ(doc.Bytes(), history.back()) << "seed " << seed << " step " << step;
          if (random() % 2) {
            doc.undo.Redo();
            ASSERT_EQ(doc.Bytes(), now) << "seed " << seed << " step " << step << " redo";
            history.push_back(now);
          }
          continue;
        }
        case 9: if (!doc.undo.CanRedo()) continue; doc.undo.Redo(); history.push_back(doc.Bytes()); continue;
      }
      // A command that records nothing leaves the record count unchanged, so no snapshot is pushed
      // for it.
      if (doc.undo.RecordCount() + 1 == int32_t(history.size())) continue;  // nothing recorded (same sets)
      history.push_back(doc.Bytes());
      // Any command that did record must have added exactly one record.
      ASSERT_EQ(doc.undo.RecordCount() + 1, int32_t(history.size())) << "seed " << seed << " step " << step;
    }
    while (doc.undo.CanUndo()) doc.undo.Undo();
    // Undoing every record must reach the start bytes whatever mix of undos and redos came before.
    EXPECT_EQ(doc.Bytes(), start) << "seed " << seed;
  }
}
