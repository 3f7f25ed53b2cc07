/*
 * Tests printing of a hex view. The pieces covered are pagination of the printed range, page
 * geometry with half-to-even rounding, expansion and splitting of header macros, and building of
 * data and ruler lines. A data or ruler line carries its UTF-16 text and one attribute cell per
 * text unit. Each test sets up a GridProbe inside a Printout, builds a PrintLayout from it, and
 * checks the range, lines per page, page count, or the text and cells of built lines.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineErrors.h"
#include "engine/core/PrintHeaderText.h"
#include "engine/core/PrintLayout.h"
#include "engine/core/PrintPageMath.h"
#include "tests/common/ErrorText.h"
#include "tests/engine/core/GridProbe.h"

namespace {

using engine::PrintFlags;
using engine::PrintLayout;
using Role = engine::GridColors::Role;

engine::ResolvedColors DistinctColors() {
  engine::ResolvedColors c;
  // Each colour role gets its own value (i+1 times 0x100000), and the font gets a value no role
  // has. An attribute taken from the wrong role therefore shows up as a wrong number.
  for (int i = 0; i < engine::GridColors::kCount; ++i) c.value[i] = 0x100000u * static_cast<unsigned>(i + 1);
  c.fontColor = 0x0000AA;
  return c;
}

struct Printout {
  explicit Printout(int size, PrintFlags flags = {}) : grid(size), flags(flags) {}
  // The offset formatter captures this Printout, so a layout must not outlive the Printout that
  // built it. The character mapper prints bytes 32..126 as themselves and every other byte as '.'.
  PrintLayout Layout() {
    return PrintLayout(grid, colors, flags, [this](int64_t p) { return grid.FormatOffset(p); },
                       [](uint8_t b) { return static_cast<char16_t>(b >= 32 && b < 127 ? b : '.'); });
  }
  GridProbe grid;
  engine::ResolvedColors colors = DistinctColors();
  PrintFlags flags;
};

// Keeps only the low byte of each unit, which is enough for the ASCII text compared here.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST(PrintPagination, RangesRowsAndPages) {
  struct Case {
    const char* name;
    int size;
    int selLow, selHigh;  // -1: no selection
    bool selectionOnly;
    int fit;
    int64_t lines, pages, rangeBytes;
  };
  // At 16 bytes a row, 100 bytes need only 7 rows, so a page gets 7 lines although 60 fit. 16*121
  // bytes are 121 rows, which make three pages of 60. Selection-only without a selection prints
  // all 100 bytes: 7 rows at 3 a page need 3 pages.
  const Case cases[] = {
      {.name = "100 bytes, room for 60", .size = 100, .selLow = -1, .selHigh = -1, .selectionOnly = false, .fit = 60,
       .lines = 7, .pages = 1, .rangeBytes = 100},
      {.name = "17 selected bytes", .size = 1000, .selLow = 20, .selHigh = 36, .selectionOnly = true, .fit = 2,
       .lines = 2, .pages = 1, .rangeBytes = 17},
      {.name = "one selected byte", .size = 1000, .selLow = 5, .selHigh = 5, .selectionOnly = true, .fit = 60,
       .lines = 60, .pages = 1, .rangeBytes = 1},
      {.name = "selection-only without selection", .size = 100, .selLow = -1, .selHigh = -1, .selectionOnly = true,
       .fit = 3, .lines = 3, .pages = 3, .rangeBytes = 100},
      {.name = "pages round up", .size = 16 * 121, .selLow = -1, .selHigh = -1, .selectionOnly = false, .fit = 60,
       .lines = 60, .pages = 3, .rangeBytes = 16 * 121},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Printout p(c.size, PrintFlags{.selectionOnly = c.selectionOnly});
    // Both selection ends are included: 20..36 is 17 bytes.
    if (c.selLow >= 0) p.grid.SetSelection(c.selLow, c.selHigh);
    const PrintLayout layout = p.Layout();
    EXPECT_EQ(layout.Range().Bytes(), c.rangeBytes);
    EXPECT_EQ(layout.LinesPerPage(c.fit), c.lines);
    EXPECT_EQ(layout.PageCount(layout.LinesPerPage(c.fit)), c.pages);
  }
}

TEST(PrintPagination, NoRoomForALineFailsAndEmptyDocumentHasNoPages) {
  Printout p(100);
  const PrintLayout layout = p.Layout();
  // No room for a line is refused with the no-room message.
  EXPECT_EQ(testutil::ErrorOf<engine::EMPDatavisor>([&] { layout.PageCount(layout.LinesPerPage(0)); }),
            engine::kNoRoomForLineMessage);
  Printout empty(0);
  // A zero-byte document has no pages, even when zero lines per page is passed.
  EXPECT_EQ(empty.Layout().PageCount(0), 0);
}

TEST(PrintPagination, SelectionLinesAreNotAlignedToRows) {
  Printout p(1000, PrintFlags{.selectionOnly = true, .monochrome = true});
  p.grid.SetSelection(20, 36);
  const PrintLayout layout = p.Layout();
  // PageStart(1, 2) is the first selected byte, 20. The second line therefore starts at 36 rather
  // than at the row boundary 32.
  const engine::PrintLine second = layout.BuildDataLine(layout.PageStart(1, 2) + 16, layout.Range().end);
  const std::string text = Narrow(second.text);
  // One byte (0x24 at position 36) and fifteen blank positions.
  ASSERT_EQ(text.find("0x024: 24   "), 0u) << text;
  // Position 9 lies just past "0x024: 24", and everything after it is blank up to '$', the
  // character of byte 0x24.
  EXPECT_EQ(text.find_first_not_of(' ', 9), text.find('$')) << text;
}

TEST(PrintPageMath, LinesThatFitAndMarginsRoundHalfToEven) {
  EXPECT_EQ(engine::RoundHalfEven(2.5), 2);
  EXPECT_EQ(engine::RoundHalfEven(3.5), 4);
  EXPECT_EQ(engine::RoundHalfEven(2.4999), 2);
  // Ties go to the even neighbour, so -0.5 gives 0. A value just under a tie rounds down.
  EXPECT_EQ(engine::RoundHalfEven(-0.5), 0);
  // 127 dpi makes 1 mm exactly 5 pixels; 0.1 inch margins at 25 dpi are 2.5 pixels.
  engine::PrintOptions o;
  // At 5 pixels per mm, the defaults give left 100 (20 mm), top 75 (15 mm), and right and bottom
  // 125 (25 mm), measured in from the page's width and height.
  const engine::PixelRect r = engine::MarginRect(o, 127, 127, 1000, 2000);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 75);
  EXPECT_EQ(r.right, 1000 - 125);
  EXPECT_EQ(r.bottom, 2000 - 125);
  o.marginLeft = 3;  // 3 mm at 63.5 dpi is 7.5 pixels: rounds to 8
  o.marginTop = 1;   // 2.5 pixels: rounds to 2
  // 63.5 dpi is 2.5 pixels per mm.
  const engine::PixelRect half = engine::MarginRect(o, 63.5, 63.5, 500, 500);
  EXPECT_EQ(half.left, 8);
  EXPECT_EQ(half.top, 2);

  struct Case {
    engine::PageFrame frame;
    int lines;
  };
  // On 100 pixels of 10-pixel lines, a header and a footer together cost three lines, a ruler
  // costs two, and a ruler in background mode costs one. 9 pixels hold no line, and 25 pixels with
  // a header leave no whole line.
  const Case cases[] = {
      {.frame = {.top = 0, .bottom = 100, .lineHeight = 10}, .lines = 10},
      {.frame = {.top = 0, .bottom = 100, .lineHeight = 10, .header = true, .footer = true}, .lines = 7},
      {.frame = {.top = 0, .bottom = 100, .lineHeight = 10, .ruler = true}, .lines = 8},
      {.frame = {.top = 0, .bottom = 100, .lineHeight = 10, .ruler = true, .backgroundMode = true}, .lines = 9},
      {.frame = {.top = 0, .bottom = 9, .lineHeight = 10}, .lines = 0},
      {.frame = {.top = 0, .bottom = 25, .lineHeight = 10, .header = true}, .lines = 0},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::LinesThatFit(c.frame), c.lines);
}

TEST(PrintPageMath, LargestFittingSizeFindsTheLastSizeThatFits) {
  // A line of 10 cells, each 3 pixels wide per size step, in a given room.
  struct Case {
    int smallest;
    int largest;
    int room;
    int size;
  };
  // The test is 30*s <= room. 300 fits 10 exactly, and 329 is one pixel short of the 330 that 11
  // needs. 149 fits 4 but not 5 (150), and 119 fails even 4 (120), so 0 means that no size fits.
  // An empty range also yields 0.
  const Case cases[] = {
      {.smallest = 1, .largest = 500, .room = 300, .size = 10},  // exactly the room
      {.smallest = 1, .largest = 500, .room = 329, .size = 10},  // one pixel short of the next size
      {.smallest = 4, .largest = 500, .room = 149, .size = 4},   // only the smallest
      {.smallest = 4, .largest = 500, .room = 119, .size = 0},   // not even the smallest: no room
      {.smallest = 1, .largest = 20, .room = 100000, .size = 20},  // capped by the largest
      {.smallest = 5, .largest = 4, .room = 100000, .size = 0},
  };
  for (const Case& c : cases) {
    const int size = engine::LargestFittingSize(c.smallest, c.largest, [&](int s) { return 10 * 3 * s <= c.room; });
    EXPECT_EQ(size, c.size) << "room " << c.room;
  }
}

TEST(PrintHeaderText, MacrosAndSplit) {
  engine::HeaderFacts f{.translationShortName = "ANSI", .translationLongName = "ANSI", .fullFileName = "C:\\data\\a.bin",
                        .fileName = engine::BaseFileName("C:\\data\\a.bin"), .pageCount = 3, .page = 2,
                        .date = "13/12/2026", .time = "10:00:00"};
  // %f is the base file name, %p the page, %P the page count and %d the date; the bars separate
  // the left, centre and right parts.
  const std::string text = engine::ExpandHeaderText("%f|Page %p of %P|%d", f);
  const engine::HeaderParts parts = engine::SplitHeaderText(text);
  EXPECT_EQ(parts.left, "a.bin");
  EXPECT_EQ(parts.center, "Page 2 of 3");
  EXPECT_EQ(parts.right, "13/12/2026");

  struct Case {
    const char* in;
    const char* out;
  };
  // %F gives the full name, %t the time, and %< and %> the short and long translation names. A
  // trailing %, an unknown letter, %% and the upper-case %D and %T stay as written.
  const Case cases[] = {
      {.in = "100%", .out = "100%"},    {.in = "%x", .out = "%x"},   {.in = "%%", .out = "%%"},
      {.in = "%F %t", .out = "C:\\data\\a.bin 10:00:00"},         {.in = "%< %>", .out = "ANSI ANSI"},
      {.in = "%D%T", .out = "%D%T"},     {.in = "", .out = ""},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::ExpandHeaderText(c.in, f), c.out) << c.in;

  // Only the first two bars split the text; further bars stay inside the right part. A leading bar
  // leaves the left part empty.
  EXPECT_EQ(engine::SplitHeaderText("a|b|c|d").right, "c|d");
  EXPECT_EQ(engine::SplitHeaderText("|mid").center, "mid");
  EXPECT_EQ(engine::TranslationShortName(engine::TranslationKind::AsIs, true, true), "UCBE");
  EXPECT_EQ(engine::TranslationLongName(engine::TranslationKind::AsIs, true, false), "Unicode Little Endian");
  EXPECT_EQ(engine::TranslationLongName(engine::TranslationKind::Ebcdic, false, false), "EBCDIC Codepage 038");
}

TEST(PrintLineBuilder, MonochromeHasColonBackgroundModeCarriesColours) {
  // Builds row 1 (bytes 16..31) of a 32-byte document, so the caret in row 0 is not on it.
  Printout mono(32, PrintFlags{.selectionBold = true, .monochrome = true});
  mono.grid.SetBytesPerColumn(4);
  // Each byte's value equals its position, so 0x10..0x1F are control characters and print as dots.
  const engine::PrintLine m = mono.Layout().BuildDataLine(16, 31);
  // Offset, colon, blank; 16 bytes with a gap every 4; two blanks; 16 characters.
  EXPECT_EQ(Narrow(m.text), "0x10: 10111213 14151617 18191A1B 1C1D1E1F  ................");
  // The caret sits in row 0, so the second line's offset is not emphasised.
  EXPECT_FALSE(m.cells[0].highlight);

  Printout back(32, PrintFlags{.selectionBold = true, .monochrome = false, .useBackgroundColor = true});
  back.grid.SetBytesPerColumn(4);
  const engine::PrintLine b = back.Layout().BuildDataLine(0, 31);
  // Background mode drops the colon, so the offset is followed by a single blank.
  EXPECT_EQ(Narrow(b.text).substr(0, 6), "0x00 0");
  // The caret's row: current-offset colours, and the emphasis is in the colours.
  EXPECT_EQ(b.cells[0], (engine::CellAttributes{back.colors[Role::CurrentOffsetBackground],
                                                  back.colors[Role::CurrentOffset], false}));
  // Hex digits: caret in the hex field gives its active background; the
  // second column group takes the even colour.
  const size_t hex = 5;
  // hex is 5, the width of "0x00 ". Cell 4 is the blank before the digits and takes the plain
  // background and font colours.
  EXPECT_EQ(b.cells[4], (engine::CellAttributes{back.colors[Role::Background], back.colors.fontColor, false}));
  EXPECT_EQ(b.cells[hex].backColor, back.colors[Role::ActiveFieldBackground]);
  EXPECT_EQ(b.cells[hex].fontColor, back.colors[Role::OddColumn]);
  // The first group's 8 digits end at hex+7 and hex+8 is the gap, so hex+9 is the first digit of
  // the second group.
  EXPECT_EQ(b.cells[hex + 9].fontColor, back.colors[Role::EvenColumn]);
  // A gap copies the cell before it.
  EXPECT_EQ(b.cells[hex + 8], b.cells[hex + 7]);

  // Monochrome with the background choice left on (the editor's colours
  // switched off) is still monochrome: the colon stays and so does the caret
  // row's emphasis.
  Printout both(32, PrintFlags{.monochrome = true, .useBackgroundColor = true});
  both.grid.SetBytesPerColumn(4);
  const engine::PrintLine bm = both.Layout().BuildDataLine(0, 31);
  // Monochrome takes precedence over the background choice.
  EXPECT_EQ(Narrow(bm.text).substr(0, 9), "0x00: 000");
  EXPECT_TRUE(bm.cells[0].highlight);
}

TEST(PrintLineBuilder, SelectionChangesSwapLowerCaseAndGaps) {
  struct Case {
    const char* name;
    std::function<void(GridProbe&)> setup;
    const char* text;
  };
  const Case cases[] = {
      {.name = "plain", .setup = [](GridProbe&) {}, .text = "0x0: 0001 0203  ...."},
      {.name = "lower case, swapped nibbles",
       .setup = [](GridProbe& g) { g.SetHexLowerCase(true), g.SetSwapNibbles(true); },
       .text = "0x0: 0010 2030  ...."},
      {.name = "blocks of 2 and columns of 2",
       .setup = [](GridProbe& g) { g.SetBytesPerBlock(2); },
       .text = "0x0: 0001  0203  .. .."},
      {.name = "unicode, little endian",
       .setup = [](GridProbe& g) { g.SetUnicodeChars(true); },
       .text = "0x0: 0001 0203  \u0100\u0302"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Printout p(4, PrintFlags{});
    // Four bytes per row make the whole document a single line.
    p.grid.SetBytesPerRow(4);
    c.setup(p.grid);
    const engine::PrintLine line = p.Layout().BuildDataLine(0, 3);
    const std::u16string expected = engine::Utf8ToUtf16(c.text);
    EXPECT_EQ(line.text, expected) << Narrow(line.text);
    // There is one cell per UTF-16 unit, even where one character stands for two bytes.
    EXPECT_EQ(line.text.size(), line.cells.size());
  }
}

TEST(PrintLineBuilder, SelectedAndChangedBytes) {
  Printout p(16, PrintFlags{.selectionBold = true});
  p.grid.SetSelection(2, 3);
  const uint8_t changed = 0xEE;
  p.grid.WriteBytes(&changed, 5, 1);
  p.grid.SetChangeMark(5, true);
  const engine::PrintLine line = p.Layout().BuildDataLine(0, 15);
  const size_t hex = 6;  // "0x00: " before the digits
  // Byte n's first digit sits at hex+2n plus one for each two-byte column gap before it. hex+2 is
  // byte 1, outside the selection, and byte 5 starts at hex+12.
  EXPECT_FALSE(line.cells[hex + 2].highlight);
  EXPECT_TRUE(line.cells[hex + 5].highlight);   // byte 2, first digit (one column gap before it)
  EXPECT_TRUE(line.cells[hex + 7].highlight);   // byte 3
  // The changed byte takes the changed-text colour.
  EXPECT_EQ(line.cells[hex + 12].fontColor, p.colors[Role::ChangedText]);
}

TEST(PrintLineBuilder, RulerCellsLineUpWithDataCells) {
  // Monochrome, monochrome with the background choice left on, colour on backgrounds.
  for (const PrintFlags flags : {PrintFlags{.monochrome = true}, PrintFlags{.monochrome = true, .useBackgroundColor = true},
                                 PrintFlags{.monochrome = false, .useBackgroundColor = true}}) {
    // Only the third set counts as colour; monochrome with the background flag still prints as
    // monochrome.
    const bool back = !flags.monochrome;
    Printout p(64, flags);
    p.grid.SetShowRuler(true);
    p.grid.SetBytesPerBlock(4);
    const PrintLayout layout = p.Layout();
    const engine::PrintLine ruler = layout.BuildRulerLine();
    const engine::PrintLine data = layout.BuildDataLine(0, 63);
    EXPECT_EQ(ruler.Size(), data.Size()) << Narrow(ruler.text) << "\n" << Narrow(data.text);
    // The digit above the caret (the first hex digit) is the current one.
    const size_t first = static_cast<size_t>(layout.OffsetWidth()) + (back ? 1 : 2);
    EXPECT_EQ(ruler.text[first], u'0');
    // The current digit is marked by highlight in monochrome, and by the current-offset background
    // colour in background mode.
    EXPECT_EQ(ruler.cells[first].highlight, !back);
    if (back) {
      EXPECT_EQ(ruler.cells[first].backColor, p.colors[Role::CurrentOffsetBackground]);
    }
  }
}

}  // namespace
