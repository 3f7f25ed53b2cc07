/*
 * Tests a Document's notifications, its refusal of edits that fall outside the data, and its
 * sharing between views, then its undo history. A Recorder observer turns each notification into a
 * string, so a test can compare the whole sequence at once. EditorProbe views show one shared
 * document: edits made through one view move the caret, selection and bookmarks of the other, and
 * undo works from either view, even after the view that made the edit is gone. The history tests
 * check that large edits keep the replaced bytes as pieces, counted by KeptRanges, rather than as
 * copies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Document.h"
#include "engine/core/EngineErrors.h"
#include "tests/engine/core/EditorProbe.h"

using Bytes = std::vector<uint8_t>;

namespace {

// Writes down what a document tells.
struct Recorder final : engine::DocumentObserver {
  std::vector<std::string> events;
  // Position, old count and new count in one string: "replaced 2 0 2" is two bytes inserted at 2,
  // and "replaced 0 1 0" is one byte removed at 0.
  void BytesReplaced(int64_t pos, int64_t oldCount, int64_t newCount) override {
    events.push_back("replaced " + std::to_string(pos) + " " + std::to_string(oldCount) + " " +
                     std::to_string(newCount));
  }
  void ContentReset() override { events.push_back("reset"); }
  void StateChanged() override { events.push_back("state"); }
  void BusyChanged(bool busy) override { events.push_back(busy ? "busy" : "idle"); }
};

Bytes Contents(const engine::Document& d) { return d.Bytes().ReadRange(0, d.Size()); }

TEST(Document, TellsObserversWhatEachEditReplaced) {
  engine::Document d;
  d.NewDocument("a");
  Recorder r;
  d.AddObserver(r);
  // Traced: abcdef, then abXYcdef, then bXYcdef, then b!Ycdef, then Resize from 7 to 3 gives
  // "replaced 3 4 0". The one "state" event comes before the first replacement.
  d.Append("abcdef", 6);
  d.Insert(2, "XY", 2);
  d.Remove(0, 1);
  d.Write(1, "!", 1);
  d.Resize(3);
  EXPECT_EQ(Contents(d), (Bytes{'b', '!', 'Y'}));
  EXPECT_EQ(r.events, (std::vector<std::string>{"state", "replaced 0 0 6", "replaced 2 0 2", "replaced 0 1 0",
                                                "replaced 1 1 1", "replaced 3 4 0"}));
  d.RemoveObserver(r);
  // Once the observer is removed, this write must not add a seventh event.
  d.Write(0, "?", 1);
  EXPECT_EQ(r.events.size(), 6u);
}

TEST(Document, RefusedEditsChangeNothingAndTellNothing) {
  engine::Document d;
  d.Append("abc", 3);
  Recorder r;
  d.AddObserver(r);
  // The revision is kept so the test can show that a refused edit does not advance it.
  const uint64_t revision = d.Revision();
  // Each call reaches past the 3 bytes: two bytes written at 2 end at 4, insert at 4 is beyond the
  // end, removing 3 from 1 ends at 4, and the last position is negative.
  EXPECT_THROW(d.Write(2, "xy", 2), engine::EMPDatavisor);
  EXPECT_THROW(d.Insert(4, "x", 1), engine::EMPDatavisor);
  EXPECT_THROW(d.Remove(1, 3), engine::EMPDatavisor);
  EXPECT_THROW(d.Remove(-1, 1), engine::EMPDatavisor);
  EXPECT_EQ(Contents(d), (Bytes{'a', 'b', 'c'}));
  EXPECT_EQ(d.Revision(), revision);
  EXPECT_TRUE(r.events.empty());
}

// Two views of one document: an edit in one moves the other's caret,
// selection and bookmarks with the bytes; undo in either takes the step back.
TEST(Document, SecondViewFollowsEditsOfTheFirst) {
  EditorProbe a(Bytes(64, 0x11));
  EditorProbe b;
  b.ShowDocument(a.SharedDocument());
  EXPECT_EQ(b.DataSize(), 64);
  // View b sets up caret, bookmark and selection before view a edits, so the test can see how a's
  // edit moves them.
  b.Place(60);
  b.ToggleBookmark(1, 40, false);
  b.SetSelection(50, 55);

  a.SetSelection(0, 31);
  // Removes bytes 0 to 31. That leaves 32 bytes, moves b's bookmark from 40 to 8, and drops b's
  // selection at 50 to 55 rather than shifting it.
  a.DeleteSelection();
  EXPECT_EQ(b.DataSize(), 32);
  EXPECT_EQ(b.RowCount(), a.RowCount());
  EXPECT_LE(b.Pos(), 31);
  EXPECT_EQ(b.SelCount(), 0);
  EXPECT_EQ(b.Bookmarks()[1].position, 8);

  // The undo is issued from b but takes back the delete made through a, because the history
  // belongs to the document.
  b.Undo();
  EXPECT_EQ(a.DataSize(), 64);
  EXPECT_EQ(a.Bytes(), Bytes(64, 0x11));
  EXPECT_TRUE(a.Modified() == b.Modified());
}

TEST(Document, OutlivesTheViewThatMadeIt) {
  std::shared_ptr<engine::Document> kept;
  {
    EditorProbe a(Bytes{1, 2, 3});
    // A selection from 0 to 0 holds one byte, so the delete leaves {2, 3}.
    a.SetSelection(0, 0);
    a.DeleteSelection();
    kept = a.SharedDocument();
  }
  // The history no longer reaches the view that is gone.
  EditorProbe b;
  b.ShowDocument(kept);
  // The step was recorded while view a was alive. Undoing it through b must restore the bytes
  // without reaching the destroyed view.
  b.Undo();
  EXPECT_EQ(b.Bytes(), (Bytes{1, 2, 3}));
}

}  // namespace

namespace {

// Large edits keep the replaced bytes as pieces, not as copies in the
// history; undo and redo put exactly those bytes back.
TEST(DocumentHistory, LargeEditsUndoAndRedoThroughKeptPieces) {
  Bytes original(300000);
  // Bytes vary with position, so a range put back at the wrong offset shows up as a mismatch.
  for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
  struct Case {
    const char* name;
    std::function<void(EditorProbe&)> edit;
  };
  const Case cases[] = {
      {"delete all",
       [](EditorProbe& e) {
         e.SelectAll();
         e.DeleteSelection();
       }},
      {"replace a large range", [](EditorProbe& e) { e.ReplaceRange("abc", 1000, false, "", 3, 200000); }},
      {"convert",
       [](EditorProbe& e) {
         e.ConvertRange(10, 250000, "", engine::TranslationKind::Ebcdic, engine::TranslationKind::AsIs);
       }},
      {"nibble", [](EditorProbe& e) { e.InsertNibble(5, true); }},
  };
  for (const Case& c : cases) {
    EditorProbe e(original);
    c.edit(e);
    const Bytes edited = e.Bytes();
    ASSERT_NE(edited, original) << c.name;
    // Each edit replaces up to 300000 bytes, so a history under 1000 in size cannot hold them as a
    // copy.
    EXPECT_LT(e.Doc().History().Size(), 1000) << c.name << ": the history holds no copy";
    e.Undo();
    EXPECT_EQ(e.Bytes(), original) << c.name;
    e.Redo();
    EXPECT_EQ(e.Bytes(), edited) << c.name;
    e.Undo();
    EXPECT_EQ(e.Bytes(), original) << c.name;
    // Clearing the history must release every range the steps kept.
    e.ClearUndo();
    EXPECT_EQ(e.Doc().KeptRanges(), 0u) << c.name << ": nothing stays kept for a history that is gone";
  }
}

TEST(DocumentHistory, DroppedStepsLetGoOfTheirPieces) {
  EditorProbe e(Bytes(600000, 1));
  // Each step below removes 100000 bytes. A limit of 120 leaves room for fewer than all five
  // steps, so the oldest ones are dropped.
  e.SetMaxUndo(120);
  for (int i = 0; i < 5; ++i) {
    e.SetSelection(0, 99999);
    e.DeleteSelection();
  }
  const int32_t steps = e.Doc().History().RecordCount();
  EXPECT_LT(steps, 5) << "MaxUndo dropped the oldest steps";
  // One kept range per surviving step: dropping a step releases its range too.
  EXPECT_EQ(e.Doc().KeptRanges(), static_cast<size_t>(steps)) << "and what they kept";
  while (e.CanUndo()) e.Undo();
  // Only surviving steps come back. With 3 left, 100000 + 3 * 100000 = 600000 - 2 * 100000 =
  // 400000.
  EXPECT_EQ(e.DataSize(), 600000 - (5 - steps) * 100000);
}

}  // namespace
