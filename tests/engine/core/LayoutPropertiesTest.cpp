/*
 * Checks the layout setters of GridProbe. Values outside their allowed sets are refused with a
 * named error and leave the old value in place. Unicode mode needs an even document size and
 * switches the unit to 2 bytes. Changes of row width or unit keep the caret's byte, field and
 * nibble, and keep any selection made of whole units. The caret's shape follows insert and
 * read-only mode.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/EngineErrors.h"
#include "tests/engine/core/GridProbe.h"

using engine::EMPDatavisor;

TEST(LayoutProperties, RefusedValuesKeepTheOldOne) {
  struct Case {
    std::function<void(GridProbe&)> set;
    std::function<int(const GridProbe&)> get;
    int old;
    const char* message;
  };
  const auto bpr = [](const GridProbe& g) { return g.BytesPerRow(); };
  const auto bpc = [](const GridProbe& g) { return g.BytesPerColumn(); };
  const auto bpu = [](const GridProbe& g) { return g.BytesPerUnit(); };
  const auto rbpu = [](const GridProbe& g) { return g.RulerBytesPerUnit(); };
  // Each case starts from a fresh 64-byte grid, so the old values are the defaults: 16 bytes per
  // row, 2 per column, 1 per unit and -1 for the ruler. The last three cases first turn on unicode
  // mode, where odd row and column sizes and any unit but 2 are refused.
  const Case cases[] = {
      {[](GridProbe& g) { g.SetBytesPerRow(0); }, bpr, 16, "Invalid bytes per line argument"},
      {[](GridProbe& g) { g.SetBytesPerRow(257); }, bpr, 16, "Invalid bytes per line argument"},
      {[](GridProbe& g) { g.SetBytesPerColumn(0); }, bpc, 2, "Invalid bytes per column argument"},
      {[](GridProbe& g) { g.SetBytesPerColumn(300); }, bpc, 2, "Invalid bytes per column argument"},
      {[](GridProbe& g) { g.SetBytesPerUnit(3); }, bpu, 1, "Invalid bytes per unit value 3, allowed: 1,2,4,8"},
      {[](GridProbe& g) { g.SetBytesPerUnit(16); }, bpu, 1, "Invalid bytes per unit value 16, allowed: 1,2,4,8"},
      {[](GridProbe& g) { g.SetRulerBytesPerUnit(0); }, rbpu, -1,
       "Invalid ruler bytes per unit value 0, allowed: -1,1,2,4,8"},
      {[](GridProbe& g) { g.SetUnicodeChars(true); g.SetBytesPerRow(15); }, bpr, 16, "Invalid bytes per line argument"},
      {[](GridProbe& g) { g.SetUnicodeChars(true); g.SetBytesPerColumn(3); }, bpc, 2,
       "Invalid bytes per column argument"},
      {[](GridProbe& g) { g.SetUnicodeChars(true); g.SetBytesPerUnit(4); }, bpu, 2,
       "BytesPerUnit must be set to 2 in unicode mode"},
  };
  for (const Case& c : cases) {
    GridProbe g(64);
    SCOPED_TRACE(c.message);
    try {
      c.set(g);
      ADD_FAILURE() << "accepted";
    } catch (const EMPDatavisor& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(c.get(g), c.old);
  }
}

TEST(LayoutProperties, UnicodeModeNeedsEvenSizes) {
  // A 7-byte document cannot be shown in 2-byte characters, so the refusal leaves the mode off,
  // and an odd row width does not change that.
  GridProbe odd(7);
  try {
    odd.SetUnicodeChars(true);
    ADD_FAILURE();
  } catch (const EMPDatavisor& e) {
    EXPECT_STREQ(e.what(), "Cannot use unicode mode with odd-sized files");
  }
  EXPECT_FALSE(odd.UnicodeChars());
  odd.SetBytesPerRow(15);
  EXPECT_THROW(odd.SetUnicodeChars(true), EMPDatavisor);
  GridProbe even(64);
  even.SetUnicodeChars(true);
  EXPECT_EQ(even.BytesPerUnit(), 2);
  // Unicode mode gives 43 columns against 51 without it, and turning it off brings the unit back
  // to 1.
  EXPECT_EQ(even.ColCount(), 2 * 16 + 8 + 3);
  even.SetUnicodeChars(false);
  EXPECT_EQ(even.BytesPerUnit(), 1);
  EXPECT_EQ(even.ColCount(), 51);
}

TEST(LayoutProperties, BytesPerRowKeepsCaretFieldNibbleAndSelection) {
  GridProbe g(100);
  g.MoveColRow(7, 3);  // byte 18, low nibble
  g.SetSelection(20, 30);
  // At 8 bytes per row, byte 18 sits at offset 2 of its row, so the column stays 7 and the row
  // becomes 18 / 8 + 2 = 4. The 100 bytes need 13 rows plus the 2 header rows, and the selection
  // 20..30 still holds 11 bytes.
  g.SetBytesPerRow(8);
  EXPECT_EQ(g.Col(), 7);
  EXPECT_EQ(g.Row(), 4);
  EXPECT_EQ(g.PositionAt(g.Col(), g.Row()), 18);
  EXPECT_EQ(g.SelCount(), 11);
  EXPECT_EQ(g.RowCount(), 2 + 13);
  g.MoveColRow(g.CellOf(99, true).col, g.CellOf(99, true).row);
  // The caret on byte 99 in the character field stays on that byte and in that field when rows
  // widen to 32 bytes.
  g.SetBytesPerRow(32);
  EXPECT_TRUE(g.InCharField());
  EXPECT_EQ(g.CaretPosition(), 99);
}

TEST(LayoutProperties, ASelectionOfWholeUnitsSurvivesAUnitChange) {
  GridProbe g(100);
  g.SetSelection(0, 7);
  // Bytes 0..7 are two whole 4-byte units, so the selection survives the change.
  g.SetBytesPerUnit(4);
  EXPECT_EQ(g.SelCount(), 8);
  g.SetBytesPerUnit(1);
  g.SetSelection(0, 4);
  // Bytes 0..4 are five bytes, not whole 2-byte units, so this change clears the selection.
  g.SetBytesPerUnit(2);
  EXPECT_EQ(g.SelCount(), 0);
}

TEST(LayoutProperties, CaretShapeFollowsTheModes) {
  GridProbe g(10);
  EXPECT_EQ(g.EffectiveCaretKind(), engine::CaretKind::Full);
  g.SetInsertMode(true);
  EXPECT_EQ(g.EffectiveCaretKind(), engine::CaretKind::Left);
  g.SetReadOnlyView(true);
  // Read-only view shapes the caret as Bottom even in insert mode, and the Full kind set next wins
  // over both modes.
  EXPECT_EQ(g.EffectiveCaretKind(), engine::CaretKind::Bottom);
  g.SetCaretKind(engine::CaretKind::Full);
  EXPECT_EQ(g.EffectiveCaretKind(), engine::CaretKind::Full);
  // A ruler base above 16 is held to 16.
  g.SetRulerNumberBase(17);
  EXPECT_EQ(g.RulerNumberBase(), 16);
}
