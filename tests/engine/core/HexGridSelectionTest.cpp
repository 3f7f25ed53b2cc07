/*
 * Tests HexGrid's caret admission, selection, bookmarks and loading through GridProbe, whose
 * sixteen-byte rows start at row 2, with hex cells from column 2, the separator at 34 and
 * character cells from 35. A move to a refused cell returns false and may still place the caret on
 * the nearest allowed cell. Selection changes are only posted, and RunQueue delivers them, so a
 * test sees one notification per batch.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineErrors.h"
#include "engine/core/GridNavigator.h"
#include "tests/engine/core/GridProbe.h"

using engine::EMPDatavisor;
using engine::GridCell;

namespace {

// Reads the caret as a cell, so it can be compared with CellOf results.
GridCell Current(const GridProbe& g) { return {g.Col(), g.Row()}; }

}  // namespace

TEST(CellAdmission, EmptyBufferAdmitsOnlyTheFirstHexAndCharacterCell) {
  GridProbe g(0);
  // Column 3 is byte 0's low nibble and column 36 is byte 1's character cell; both lie beyond an
  // empty buffer.
  EXPECT_FALSE(g.MoveColRow(3, 2));
  EXPECT_FALSE(g.MoveColRow(36, 2));
  EXPECT_FALSE(g.MoveColRow(34, 2));
  EXPECT_TRUE(g.MoveColRow(35, 2));
  EXPECT_TRUE(g.InCharField() == false);  // an empty buffer has no field
  EXPECT_TRUE(g.ActiveFieldIsChar());
  EXPECT_TRUE(g.MoveColRow(2, 2));
  EXPECT_EQ(Current(g), (GridCell{2, 2}));
}

TEST(CellAdmission, BehindTheLastByteOnlyInInsertMode) {
  GridProbe g(20);
  // Overwrite: a cell beyond the data is refused and the caret goes to the last byte.
  EXPECT_FALSE(g.MoveColRow(12, 3));
  EXPECT_EQ(Current(g), g.CellOf(19, false));
  g.MoveColRow(36, 2);
  EXPECT_FALSE(g.MoveColRow(48, 3));
  EXPECT_EQ(Current(g), g.CellOf(19, true));  // in the field the caret was in

  g.SetInsertMode(true);
  EXPECT_TRUE(g.MoveColRow(10, 3));    // position 20, high nibble
  EXPECT_FALSE(g.MoveColRow(11, 3));   // its low nibble is refused
  EXPECT_EQ(Current(g), g.CellOf(20, false));
  EXPECT_TRUE(g.MoveColRow(39, 3));    // the character cell behind the last byte
}

TEST(CellAdmission, ExtraRowForTheCaretInInsertModeOnly) {
  GridProbe g(32);
  // Thirty-two bytes fill rows 2 and 3. Insert mode adds row 4 for position 32, where column 2 is
  // admitted.
  EXPECT_EQ(g.RowCount(), 4);
  g.SetInsertMode(true);
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_TRUE(g.MoveColRow(2, 4));
  EXPECT_EQ(g.CaretPosition(), 31);  // clamped to the data
  EXPECT_EQ(g.SelStart(), 32);       // unclamped without a selection
}

TEST(CellAdmission, SeparatorIsRefusedAndAClickThereGoesToTheLastHexColumn) {
  GridProbe g(64);
  EXPECT_FALSE(g.MoveColRow(34, 3));
  EXPECT_EQ(Current(g), (GridCell{2, 2}));
  // A left-button click on the separator is still refused, but it lands on column 33 of the same
  // row.
  EXPECT_FALSE(g.MoveColRow(34, 3, {.leftButton = true}));
  EXPECT_EQ(Current(g), (GridCell{33, 3}));
}

TEST(Selection, SelStartThenSelEndSelectsWithTheCaretAtTheStart) {
  GridProbe g(100);
  // Setting the end after the start keeps the caret on the start. The inclusive range 10..40
  // counts 31 bytes.
  g.SetSelStart(40);
  g.SetSelEnd(10);
  EXPECT_EQ(g.CaretPosition(), 40);
  EXPECT_EQ(g.SelStart(), 40);
  EXPECT_EQ(g.SelEnd(), 10);
  EXPECT_EQ(g.SelCount(), 31);
  EXPECT_TRUE(g.IsSelected(10));
  EXPECT_TRUE(g.IsSelected(40));
  EXPECT_FALSE(g.IsSelected(41));
  // An end of -1 drops the selection, and SelEnd then reports the start.
  g.SetSelEnd(-1);
  EXPECT_EQ(g.SelCount(), 0);
  EXPECT_EQ(g.SelEnd(), 40);
}

TEST(Selection, InvalidEndsAreRefusedAndChangeNothing) {
  GridProbe g(10);
  g.SetSelStart(2);
  g.SetSelEnd(5);
  // With ten bytes, start 10, end -2, start -1 and end 10 are all refused, and the selection 2..5
  // survives them.
  EXPECT_THROW({ try { g.SetSelStart(10); } catch (const EMPDatavisor& e) { EXPECT_STREQ(e.what(), "Invalid selection start"); throw; } }, EMPDatavisor);
  EXPECT_THROW({ try { g.SetSelEnd(-2); } catch (const EMPDatavisor& e) { EXPECT_STREQ(e.what(), "Invalid selection end"); throw; } }, EMPDatavisor);
  EXPECT_THROW(g.SetSelStart(-1), EMPDatavisor);
  EXPECT_THROW(g.SetSelEnd(10), EMPDatavisor);
  EXPECT_EQ(g.SelCount(), 4);
}

TEST(Selection, EndsAlignToUnitsAndStayInTheData) {
  struct Case {
    int unit;
    int64_t a, b;
    int64_t startRaw, low, high;
  };
  // Columns: unit, the two ends, the expected start anchor, low and high. With units of four, 5..9
  // widens to 4..11, and when reversed the start anchor is 11, the far end of the unit holding 9.
  // With units of eight, byte 97 falls in 96..103, which is cut at 99.
  const Case cases[] = {
      {1, 5, 9, 5, 5, 9},   {4, 5, 9, 4, 4, 11},  {4, 9, 5, 11, 4, 11}, {4, 0, 0, 0, 0, 3},
      {8, 3, 97, 0, 0, 99},  // the last unit is cut at the end of the data
      {2, 98, 99, 98, 98, 99},
  };
  for (const Case& c : cases) {
    GridProbe g(100);
    g.SetBytesPerUnit(c.unit);
    g.SetSelection(c.a, c.b);
    SCOPED_TRACE(c.a);
    EXPECT_EQ(g.Selection().startRaw, c.startRaw);
    EXPECT_EQ(g.Selection().low, c.low);
    EXPECT_EQ(g.Selection().high, c.high);
  }
}

TEST(Selection, SelectAllSeekAndEmptyDocuments) {
  GridProbe g(50);
  g.MoveColRow(40, 2);  // character field
  g.SelectAll();
  EXPECT_EQ(g.SelCount(), 50);
  EXPECT_EQ(Current(g), g.CellOf(49, true));

  // Origin 0 counts from byte 0, origin 1 from the caret and origin 2 from the last byte, so -1
  // from 49 gives 48. Results are clamped to 0..49, and each seek drops the selection.
  EXPECT_EQ(g.Seek(10, 0), 10);
  EXPECT_EQ(g.SelCount(), 0);
  EXPECT_EQ(g.Seek(5, 1), 15);
  EXPECT_EQ(g.Seek(-1, 2), 48);
  EXPECT_EQ(g.Seek(1000, 0), 49);
  EXPECT_EQ(g.Seek(-1000, 1), 0);
  EXPECT_EQ(g.Seek(7, 9), 0);  // any other origin stays at the caret
  EXPECT_TRUE(g.InCharField());

  GridProbe empty(0);
  // An empty document has no position to seek to, and selecting in it leaves the count at zero.
  EXPECT_EQ(empty.Seek(0, 0), -1);
  empty.SelectAll();
  empty.SetSelection(0, 5);
  EXPECT_EQ(empty.SelCount(), 0);
}

TEST(Selection, ChangesOfOneTurnAreReportedOnce) {
  GridProbe g(100);
  int events = 0;
  g.OnSelectionChanged = [&] { ++events; };
  // Flushes anything posted earlier, so only the batch below is counted.
  g.RunQueue();
  events = 0;
  g.SetSelection(1, 5);
  g.SetSelection(1, 9);
  g.MoveColRow(10, 4);
  // Two selection changes and a caret move post only once until the queue runs.
  EXPECT_EQ(g.posted, 1);
  g.RunQueue();
  EXPECT_EQ(events, 1);
  g.SetSelection(2, 3);
  g.RunQueue();
  EXPECT_EQ(events, 2);
}

TEST(Selection, FieldSwitchKeepsTheByte) {
  GridProbe g(64);
  g.MoveColRow(7, 3);  // byte 18, low nibble
  g.SetInCharField(true);
  // Byte 18's character cell is column 37. Going back to the hex field lands on its high nibble,
  // column 6, not on the low nibble it came from.
  EXPECT_EQ(Current(g), (GridCell{37, 3}));
  g.SetInCharField(false);
  EXPECT_EQ(Current(g), (GridCell{6, 3}));
  EXPECT_FALSE(g.ActiveFieldIsChar());
}

TEST(Bookmarks, ToggleGotoAndAdjust) {
  GridProbe g(100);
  int changes = 0;
  g.OnBookmarkChanged = [&] { ++changes; };
  // Toggling slot 3 at the same byte in the other field moves the bookmark there, and toggling it
  // again in the same field clears it. Each toggle fires OnBookmarkChanged.
  g.ToggleBookmark(3, 40, true);
  EXPECT_EQ(g.Bookmarks()[3].position, 40);
  g.ToggleBookmark(3, 40, false);  // other field: moved, not cleared
  EXPECT_EQ(g.Bookmarks()[3].position, 40);
  EXPECT_FALSE(g.Bookmarks()[3].inCharField);
  g.ToggleBookmark(3, 40, false);
  EXPECT_FALSE(g.Bookmarks()[3].IsSet());
  EXPECT_EQ(changes, 3);
  EXPECT_FALSE(g.GotoBookmark(3));

  g.ToggleBookmark(1, 60, true);
  g.SetSelection(0, 10);
  // GotoBookmark drops the selection and puts the caret on byte 60 in the field saved with the
  // bookmark.
  EXPECT_TRUE(g.GotoBookmark(1));
  EXPECT_EQ(g.SelCount(), 0);
  EXPECT_EQ(Current(g), g.CellOf(60, true));

  // Out-of-range slots throw from ToggleBookmark but make GotoBookmark return false.
  EXPECT_THROW({ try { g.ToggleBookmark(10, 0, false); } catch (const EMPDatavisor& e) { EXPECT_STREQ(e.what(), "Invalid bookmark index"); throw; } }, EMPDatavisor);
  EXPECT_THROW(g.ToggleBookmark(-1, 0, false), EMPDatavisor);
  EXPECT_FALSE(g.GotoBookmark(-1));
  EXPECT_FALSE(g.GotoBookmark(12));
}

TEST(Bookmarks, DeletionsMoveLaterBookmarksBack) {
  GridProbe g(100);
  g.ToggleBookmark(0, 10, false);  // before the deleted range
  g.ToggleBookmark(1, 25, false);  // inside [20, 30)
  g.ToggleBookmark(2, 50, false);  // after it
  g.RemoveRange(20, 30, 2, 2);
  // Only bookmarks at or after 30 move back by ten, so 50 becomes 40 while 10 and 25 stay.
  g.AdjustBookmarks(30, -10);
  EXPECT_EQ(g.Bookmarks()[0].position, 10);
  EXPECT_EQ(g.Bookmarks()[1].position, 25);
  EXPECT_EQ(g.Bookmarks()[2].position, 40);
  // Moving by 81 takes 10 to 91 and 40 to 121, both past the end of the data.
  g.AdjustBookmarks(0, 81);  // pushed beyond the data: unset
  EXPECT_FALSE(g.Bookmarks()[0].IsSet());
  EXPECT_FALSE(g.Bookmarks()[2].IsSet());
}

TEST(Bookmarks, GotoBeyondATruncatedBufferUnsetsTheSlot) {
  GridProbe g(100);
  g.ToggleBookmark(4, 90, false);
  // Once the bytes from 50 on are gone, position 90 lies past the data, so the jump fails and
  // clears slot 4.
  g.RemoveRange(50, 100, 2, 2);
  EXPECT_FALSE(g.GotoBookmark(4));
  EXPECT_FALSE(g.Bookmarks()[4].IsSet());
  g.ToggleBookmark(5, 50, false);
  g.SetInsertMode(true);  // position DataSize is a caret place in insert mode
  EXPECT_TRUE(g.GotoBookmark(5));
  EXPECT_EQ(g.SelStart(), 50);
}

TEST(Loading, ANewDocumentDropsTheSelectionAndStartsAtTheFirstCell) {
  GridProbe g(100);
  g.SetSelection(10, 20);
  g.SetShiftSelecting(true);
  g.MoveColRow(40, 4);
  // Fill starts a new document, which resets the selection, shift-selecting and the caret. Ten
  // bytes take one data row after rows 0 and 1.
  g.Fill(10);
  EXPECT_EQ(g.SelCount(), 0);
  EXPECT_FALSE(g.ShiftSelecting());
  EXPECT_EQ(Current(g), (GridCell{2, 2}));
  EXPECT_EQ(g.RowCount(), 3);
}
