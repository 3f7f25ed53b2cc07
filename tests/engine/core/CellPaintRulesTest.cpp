/*
 * Checks the pure colour and character rules for grid cells. DataCellColors maps the facts about a
 * cell, such as activity, column group, change, selection and focus, onto a fill, a text colour
 * and a text background taken from a palette. UnicodePairCell combines one or two bytes into the
 * character that is shown and a change mark, masking controls and surrogates.
 */
#include <gtest/gtest.h>

#include "engine/core/CellPaintRules.h"

using engine::CellColors;
using engine::DataCellColors;
using engine::DataCellFacts;
using engine::GridColors;
using engine::ResolvedColors;

namespace {

// Every role has its own value, so each expected colour shows which role it came from. Selected
// cells expect values that are not in the palette: 0xFFFFFF inverts to 0x000000 and 0x0000FF to
// 0xFFFF00.
ResolvedColors Palette() {
  ResolvedColors c;
  c[GridColors::Role::OddColumn] = 0x0000FF;
  c[GridColors::Role::EvenColumn] = 0x000080;
  c[GridColors::Role::Background] = 0xE0E0E0;
  c[GridColors::Role::ActiveFieldBackground] = 0xFFFFFF;
  c[GridColors::Role::ChangedText] = 0x800000;
  c[GridColors::Role::ChangedBackground] = 0xFFFFA8;
  c.fontColor = 0x101010;
  return c;
}

}  // namespace

TEST(CellPaintRules, ColoursOfDataCells) {
  struct Case {
    const char* what;
    DataCellFacts facts;
    CellColors expected;  // fill, text, text background
  };
  // Facts not set keep their defaults; the second case shows that the default is the odd column
  // group, since clearing it alone switches to EvenColumn. With selectionUpperBound set, the fill
  // keeps the active background while text and text background still invert.
  const Case cases[] = {
      {"active hex, first group", {.active = true}, {0xFFFFFF, 0x0000FF, 0xFFFFFF}},
      {"inactive hex, second group", {.oddColumnGroup = false}, {0xE0E0E0, 0x000080, 0xE0E0E0}},
      {"active last hex column keeps the plain fill",
       {.active = true, .lastHexCol = true},
       {0xE0E0E0, 0x0000FF, 0xFFFFFF}},
      {"character cell in the font colour", {.charField = true, .active = true}, {0xFFFFFF, 0x101010, 0xFFFFFF}},
      {"changed byte", {.active = true, .changed = true}, {0xFFFFFF, 0x800000, 0xFFFFA8}},
      {"selected: everything inverted", {.active = true, .selected = true}, {0x000000, 0xFFFF00, 0x000000}},
      {"selection's upper bound: the gap after it stays",
       {.active = true, .selected = true, .selectionUpperBound = true},
       {0xFFFFFF, 0xFFFF00, 0x000000}},
      {"hidden while unfocused",
       {.active = true, .selected = true, .focused = false, .hideSelection = true},
       {0xFFFFFF, 0x0000FF, 0xFFFFFF}},
      {"grey while unfocused",
       {.active = true, .selected = true, .focused = false, .graySelectionIfNotFocused = true},
       {0x000000, 0xDBDBDB, 0x000000}},  // yellow: (74 * 255 + 146 * 255) / 256 = 219
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The three colours are compared one by one, so a failure shows which of them differs.
    const CellColors got = DataCellColors(c.facts, Palette());
    EXPECT_EQ(got.fill, c.expected.fill);
    EXPECT_EQ(got.text, c.expected.text);
    EXPECT_EQ(got.textBackground, c.expected.textBackground);
  }
}

// The character of a unicode cell and its change mark, as painting and
// printing both show them.
TEST(CellPaintRules, UnicodePairCells) {
  struct Case {
    const char* what;
    engine::UnicodePairFacts facts;
    char16_t shown;
    bool changed;
  };
  // Little endian puts the first byte low, so 0x41 and 0x20 give U+2041; big endian gives U+4120.
  // 0x0009 is a control and shows the mask, while 0x0109 is above 255 and shows. With no mask
  // given, the surrogates 0xD800 to 0xDFFF show '.' and 0xE000 shows itself. A change mark on the
  // second byte counts only when there is a second byte.
  const Case cases[] = {
      {"little endian", {.first = 0x41, .second = 0x20, .hasSecond = true}, u'\u2041', false},
      {"big endian", {.first = 0x41, .second = 0x20, .hasSecond = true, .bigEndian = true}, u'\u4120', false},
      {"a lone last byte is read little-endian in both modes", {.first = 0x41, .bigEndian = true}, u'A', false},
      {"a control code shows the mask", {.first = 0x09, .hasSecond = true, .maskChar = u'*'}, u'*', false},
      {"a character above 255 with a low byte under 32 is shown",
       {.first = 0x09, .second = 0x01, .hasSecond = true},
       u'\u0109',
       false},
      {"a lone surrogate shows the mask", {.first = 0x00, .second = 0xD8, .hasSecond = true}, u'.', false},
      {"the last surrogate", {.first = 0xFF, .second = 0xDF, .hasSecond = true}, u'.', false},
      {"just past the surrogates", {.first = 0x00, .second = 0xE0, .hasSecond = true}, u'\uE000', false},
      {"a mark on the first byte", {.first = 0x41, .hasSecond = true, .firstChanged = true}, u'A', true},
      {"a mark on the second byte", {.first = 0x41, .hasSecond = true, .secondChanged = true}, u'A', true},
      {"no second byte, no second mark", {.first = 0x41, .secondChanged = true}, u'A', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::UnicodeCell cell = engine::UnicodePairCell(c.facts);
    // Compared as ints so that a failure prints code numbers rather than raw char16_t values.
    EXPECT_EQ(static_cast<int>(cell.shown), static_cast<int>(c.shown));
    EXPECT_EQ(cell.changed, c.changed);
  }
}
