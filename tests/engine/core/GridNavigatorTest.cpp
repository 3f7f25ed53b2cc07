/*
 * Drives GridNavigator over a GridProbe and checks where the caret, selection, top row, bookmarks
 * and bytes per row end up after key, wheel, mouse and timer input. Nav pairs one probe with a
 * navigator built on it: input goes in through the navigator and results are read back from the
 * probe. The expectations show the default layout: 16 bytes per row, data from row 2, two hex
 * columns per byte starting at column 2, and the character field from column 35.
 */
#include <gtest/gtest.h>

#include "engine/core/GridNavigator.h"
#include "tests/engine/core/GridProbe.h"

using engine::GridCell;
using engine::GridNavigator;
using engine::InputState;
using engine::NavKey;

namespace {

// A grid with a navigator.
struct Nav {
  // g is declared before nav, so the grid is built before the navigator is constructed from it;
  // swapping the two members would hand the navigator an unbuilt grid.
  explicit Nav(int size, int clientRows = 4) : g(size, clientRows), nav(g) {}
  void Key(NavKey key, InputState mods = {}, int digit = -1) { nav.KeyDown(key, mods, digit); }
  void ShiftKey(NavKey key) {
    // The bare Shift press comes first, then the shifted key, in the order a keyboard delivers
    // them.
    Key(NavKey::Shift, {.shift = true});
    Key(key, {.shift = true});
  }
  // Maps the caret cell back to a byte, so a caret on a low nibble reports the same byte as on its
  // high nibble.
  int64_t Pos() { return g.PositionAt(g.Col(), g.Row()); }
  GridProbe g;
  GridNavigator nav;
};

}  // namespace

TEST(NavigationKeys, ArrowsWalkNibblesAndStopAtTheData) {
  Nav n(20);
  // From column 2, the high nibble of byte 0, Right goes to its low nibble at column 3 and then to
  // byte 1's high nibble at column 4.
  n.Key(NavKey::Right);
  EXPECT_EQ(n.g.Col(), 3);
  n.Key(NavKey::Right);
  EXPECT_EQ((GridCell{n.g.Col(), n.g.Row()}), (GridCell{4, 2}));
  n.Key(NavKey::Left);
  EXPECT_EQ(n.g.Col(), 3);
  n.Key(NavKey::Left);
  n.Key(NavKey::Left);  // nothing before position 0
  EXPECT_EQ(n.g.Col(), 2);

  n.Key(NavKey::End, {.ctrl = true});
  n.Key(NavKey::Right);
  EXPECT_EQ(n.g.Col(), n.g.CellOf(19, false).col + 1);
  n.Key(NavKey::Right);  // overwrite: the low nibble of the last byte is the end
  EXPECT_EQ(n.Pos(), 19);
  // In insert mode the caret may stand one past the last byte, at position 20, and no further.
  n.g.SetInsertMode(true);
  n.Key(NavKey::Right);
  EXPECT_EQ(n.Pos(), 20);
  n.Key(NavKey::Right);
  EXPECT_EQ(n.Pos(), 20);
}

TEST(NavigationKeys, LinesHomeEndAndFields) {
  Nav n(40);
  n.Key(NavKey::Down);
  n.Key(NavKey::Down);
  EXPECT_EQ(n.g.Row(), 4);
  n.Key(NavKey::Down);  // no row below
  EXPECT_EQ(n.g.Row(), 4);
  n.Key(NavKey::End);
  EXPECT_EQ(n.Pos(), 39);
  EXPECT_EQ(n.g.Col(), n.g.CellOf(39, false).col + 1);
  // From byte 39's low nibble, Up keeps the column and lands on 39 - 16 = 23.
  n.Key(NavKey::Up);  // same column, one row up
  EXPECT_EQ(n.Pos(), 23);
  n.Key(NavKey::Tab);
  EXPECT_TRUE(n.g.InCharField());
  EXPECT_EQ(n.Pos(), 23);
  n.Key(NavKey::Home);
  EXPECT_EQ(n.g.Col(), 35);
  n.Key(NavKey::Home, {.ctrl = true});
  EXPECT_EQ(n.Pos(), 0);
  EXPECT_TRUE(n.g.InCharField());
  n.Key(NavKey::T, {.ctrl = true});
  EXPECT_FALSE(n.g.InCharField());
  n.Key(NavKey::Right, {.ctrl = true});  // last grid column, refused beyond data? no: row 2 is full
  EXPECT_EQ(n.g.Col(), n.g.Geometry().LastCol());
}

TEST(NavigationKeys, PagesKeepTheColumnAndEndOnTheLastRow) {
  // A page moves 3 rows, one fewer than the 4 visible: row 2 becomes 5. Paging stops on the last
  // data row 21 with top row 18 = 21 - 4 + 1, and the column stays 9.
  Nav n(16 * 20, 4);  // 20 data rows, 4 visible
  n.g.MoveColRow(9, 2);
  n.Key(NavKey::PageDown);
  EXPECT_EQ(n.g.Row(), 5);
  EXPECT_EQ(n.g.TopRow(), 5);
  for (int i = 0; i < 10; ++i) n.Key(NavKey::PageDown);
  EXPECT_EQ(n.g.Row(), 21);
  EXPECT_EQ(n.g.Col(), 9);
  EXPECT_EQ(n.g.TopRow(), 18);
  // Ctrl+PageUp goes to the top visible row and Ctrl+PageDown to the bottom one.
  n.Key(NavKey::PageUp, {.ctrl = true});
  EXPECT_EQ(n.g.Row(), 18);
  n.Key(NavKey::PageDown, {.ctrl = true});
  EXPECT_EQ(n.g.Row(), 21);
  n.Key(NavKey::PageUp);
  EXPECT_EQ(n.g.Row(), 18);
  EXPECT_EQ(n.g.TopRow(), 15);
}

TEST(NavigationKeys, ShiftSelectionAlignsToUnits) {
  Nav over(64);
  // With 4-byte units a shifted Right from byte 0 in overwrite mode selects 0..7, taking in the
  // caret's unit 4..7 as well as the first.
  over.g.SetBytesPerUnit(4);
  over.ShiftKey(NavKey::Right);
  EXPECT_EQ(over.g.Selection().low, 0);
  EXPECT_EQ(over.g.Selection().high, 7);  // overwrite: the caret's unit is selected too
  over.Key(NavKey::Right, {.shift = true});
  EXPECT_EQ(over.g.Selection().high, 11);
  over.Key(NavKey::Left, {.shift = true});
  over.Key(NavKey::Left, {.shift = true});
  EXPECT_EQ(over.g.SelCount(), 4);
  over.Key(NavKey::Right);  // no modifier in overwrite mode: the selection goes
  EXPECT_EQ(over.g.SelCount(), 0);

  Nav ins(64);
  ins.g.SetInsertMode(true);
  ins.g.SetBytesPerUnit(4);
  ins.ShiftKey(NavKey::Right);
  EXPECT_EQ(ins.g.Selection().low, 0);
  EXPECT_EQ(ins.g.Selection().high, 3);  // the caret lies between bytes 3 and 4
  // Back on byte 0 the selection is empty, yet shift selection stays active so later shifted moves
  // extend it again.
  ins.Key(NavKey::Left, {.shift = true});
  EXPECT_EQ(ins.g.SelCount(), 0);
  EXPECT_TRUE(ins.g.ShiftSelecting());
  ins.Key(NavKey::Right, {.shift = true});
  ins.Key(NavKey::Right, {.shift = true});
  EXPECT_EQ(ins.g.Selection().high, 7);
  ins.Key(NavKey::Right);  // a move without Shift or button ends the selection in every mode
  EXPECT_EQ(ins.g.SelCount(), 0);
}

TEST(NavigationKeys, SelectionEndsAtTheDataWhenMovingBeyondIt) {
  Nav n(20);
  // Column 10 is byte 4's high nibble; Shift+Down aims at byte 20, past the 20 bytes, so the
  // selection runs 4..19.
  n.g.MoveColRow(10, 2);
  n.ShiftKey(NavKey::Down);  // position 20 does not exist: the caret stops on the last byte
  EXPECT_EQ(n.Pos(), 19);
  EXPECT_EQ(n.g.Selection().low, 4);
  EXPECT_EQ(n.g.Selection().high, 19);
}

TEST(NavigationKeys, BookmarksByCtrlShiftDigit) {
  Nav n(100);
  // The bookmark keeps both the position and the field; Ctrl+digit restores both, and
  // Ctrl+Shift+digit pressed again on the bookmarked spot clears it.
  n.g.MoveColRow(n.g.CellOf(50, true).col, n.g.CellOf(50, true).row);
  n.Key(NavKey::Digit, {.shift = true, .ctrl = true}, 3);
  EXPECT_EQ(n.g.Bookmarks()[3].position, 50);
  EXPECT_TRUE(n.g.Bookmarks()[3].inCharField);
  n.Key(NavKey::Home, {.ctrl = true});
  n.Key(NavKey::Digit, {.ctrl = true}, 3);
  EXPECT_EQ(n.Pos(), 50);
  EXPECT_TRUE(n.g.InCharField());
  n.Key(NavKey::Digit, {.shift = true, .ctrl = true}, 3);
  EXPECT_FALSE(n.g.Bookmarks()[3].IsSet());
}

TEST(NavigationKeys, CtrlASelectsAllAndInsertToggles) {
  Nav n(30);
  n.Key(NavKey::A, {.ctrl = true});
  EXPECT_EQ(n.g.SelCount(), 30);
  n.Key(NavKey::Insert);
  EXPECT_TRUE(n.g.InsertMode());
}

TEST(Wheel, PagesZoomsAndFallsBackToRows) {
  Nav n(16 * 20, 4);
  // Negative deltas scroll down by pages and stop where the last data row shows at the bottom (top
  // row 18); positive deltas scroll back up.
  n.nav.Wheel(-1, {});
  EXPECT_EQ(n.g.TopRow(), 5);
  n.nav.Wheel(-10, {});
  EXPECT_EQ(n.g.TopRow(), 18);
  n.nav.Wheel(1, {});
  EXPECT_EQ(n.g.TopRow(), 15);
  // Ctrl with the wheel changes bytes per row: two notches up from 16 give 18.
  n.nav.Wheel(2, {.ctrl = true});
  EXPECT_EQ(n.g.BytesPerRow(), 18);
  EXPECT_FALSE(n.nav.Wheel(1, {.shift = true, .ctrl = true}));  // the widget zooms the font
  n.g.SetBytesPerRow(1);
  const int64_t top = n.g.TopRow();
  n.nav.Wheel(-1, {.ctrl = true});  // nothing below 1 byte per row: scrolls instead
  EXPECT_EQ(n.g.BytesPerRow(), 1);
  EXPECT_EQ(n.g.TopRow(), top + 1);
  // With zoom on wheel off, Ctrl+wheel leaves bytes per row at 1.
  n.g.SetZoomOnWheel(false);
  n.nav.Wheel(1, {.ctrl = true});
  EXPECT_EQ(n.g.BytesPerRow(), 1);
}

TEST(Mouse, PressDragAndClickOnTheSelection) {
  Nav n(100);
  const engine::GridViewport& v = n.g.Viewport();
  const auto at = [&](int col, int64_t row) { return v.CellRect(col, row); };
  // Press on byte 1, drag to byte 5 of the next row.
  const InputState left{.leftButton = true};
  // Column 4 of row 2 is byte 1; column 12 of row 3 is byte 16 + 5 = 21.
  auto r = at(4, 2);
  EXPECT_TRUE(n.nav.MousePress(r.left + 1, r.top + 1, left, false).gridHandled);
  r = at(12, 3);
  n.nav.MouseMove(r.left + 1, r.top + 1, left);
  n.nav.MouseRelease(r.left + 1, r.top + 1, left);
  EXPECT_EQ(n.g.Selection().low, 1);
  EXPECT_EQ(n.g.Selection().high, 21);
  // A click on the selection without moving clears it and moves the caret there.
  r = at(8, 2);
  EXPECT_TRUE(n.nav.MousePress(r.left + 1, r.top + 1, left, false).onSelection);
  EXPECT_TRUE(n.nav.ClickPending());
  EXPECT_TRUE(n.nav.ArrowCursorAt(r.left + 1, r.top + 1, {}));
  n.nav.MouseRelease(r.left + 1, r.top + 1, {});
  EXPECT_EQ(n.g.SelCount(), 0);
  EXPECT_EQ(n.g.CaretPosition(), 3);
  // Double-click selects the byte under the pointer.
  r = at(36, 3);
  n.nav.MousePress(r.left + 1, r.top + 1, left, true);
  n.nav.SelectByteAt(r.left + 1, r.top + 1);
  EXPECT_EQ(n.g.SelCount(), 1);
  EXPECT_TRUE(n.g.IsSelected(17));
}

TEST(Mouse, InsertModeSnapsToTheNearerGap) {
  Nav n(32);
  n.g.SetInsertMode(true);
  const auto r = n.g.Viewport().CellRect(2, 2);
  GridCell cell;
  ASSERT_TRUE(n.nav.SnappedCell(r.left + 5, r.top + 1, cell));
  EXPECT_EQ(cell.col, 3);
  // A point in column 33, the last hex column of row 2, snaps to column 2 of row 3, the start of
  // the next row.
  const auto last = n.g.Viewport().CellRect(33, 2);  // last hex column: goes to the next row's start
  ASSERT_TRUE(n.nav.SnappedCell(last.left + 6, last.top + 1, cell));
  EXPECT_EQ(cell, (GridCell{2, 3}));
}

TEST(Mouse, TimerScrollsWhileSelectingBelowTheGrid) {
  Nav n(16 * 20, 4);
  const auto r = n.g.Viewport().CellRect(2, 2);
  const InputState left{.leftButton = true};
  n.nav.MousePress(r.left + 1, r.top + 1, left, false);
  // With the button held 5 pixels below the client area, a timer tick scrolls to top row 3, moves
  // the caret to row 6 and extends the selection; after release the timer reports nothing to do.
  EXPECT_TRUE(n.nav.SelectingTimer(r.left + 1, n.g.Viewport().ClientHeight() + 5, left));
  EXPECT_EQ(n.g.TopRow(), 3);
  EXPECT_EQ(n.g.Row(), 6);
  EXPECT_GT(n.g.SelCount(), 0);
  n.nav.MouseRelease(r.left + 1, 500, {});
  EXPECT_FALSE(n.nav.SelectingTimer(r.left + 1, 500, {}));
}
