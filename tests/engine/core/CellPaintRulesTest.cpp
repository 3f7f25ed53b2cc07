#include <gtest/gtest.h>

#include "engine/core/CellPaintRules.h"

using engine::CellColors;
using engine::DataCellColors;
using engine::DataCellFacts;
using engine::ResolvedColors;
using engine::GridColors;

namespace {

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
  const Case cases[] = {
      {"active hex, first group", {.active = true}, {0xFFFFFF, 0x0000FF, 0xFFFFFF}},
      {"inactive hex, second group", {.oddColumnGroup = false}, {0xE0E0E0, 0x000080, 0xE0E0E0}},
      {"active last hex column keeps the plain fill", {.active = true, .lastHexCol = true}, {0xE0E0E0, 0x0000FF, 0xFFFFFF}},
      {"character cell in the font colour", {.charField = true, .active = true}, {0xFFFFFF, 0x101010, 0xFFFFFF}},
      {"changed byte", {.active = true, .changed = true}, {0xFFFFFF, 0x800000, 0xFFFFA8}},
      {"selected: everything inverted", {.active = true, .selected = true}, {0x000000, 0xFFFF00, 0x000000}},
      {"selection's upper bound: the gap after it stays",
       {.active = true, .selected = true, .selectionUpperBound = true},
       {0xFFFFFF, 0xFFFF00, 0x000000}},
      {"hidden while unfocused", {.active = true, .selected = true, .focused = false, .hideSelection = true},
       {0xFFFFFF, 0x0000FF, 0xFFFFFF}},
      {"grey while unfocused",
       {.active = true, .selected = true, .focused = false, .graySelectionIfNotFocused = true},
       {0x000000, 0xDBDBDB, 0x000000}},  // yellow: (74 * 255 + 146 * 255) / 256 = 219
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CellColors got = DataCellColors(c.facts, Palette());
    EXPECT_EQ(got.fill, c.expected.fill);
    EXPECT_EQ(got.text, c.expected.text);
    EXPECT_EQ(got.textBackground, c.expected.textBackground);
  }
}
