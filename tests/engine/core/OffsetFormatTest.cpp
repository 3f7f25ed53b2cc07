/*
 * Tests how row offsets are turned into text. A format string holds an optional unit and digit
 * count, a radix written in hex, and a prefix and suffix around the number. OffsetFormat::Parse
 * reads the string and the grid's FormatOffset applies it. Bad formats are refused with a message
 * and leave the previous format, the unit can follow the grid's layout, and an OnGetOffsetText
 * handler replaces the text and sizes the gutter. RulerTexts builds the column headings.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineErrors.h"
#include "tests/engine/core/GridProbe.h"
#include "engine/core/OffsetFormat.h"
#include "engine/core/RulerTexts.h"

using engine::EMPDatavisor;
using engine::OffsetFormat;
using engine::RulerTexts;

namespace {

// Builds the offset text of each data row. Data rows start at 2, so row 2 is byte 0.
std::vector<std::string> RowTexts(GridProbe& g) {
  std::vector<std::string> out;
  for (int64_t row = 2; row < g.RowCount(); ++row) out.push_back(g.FormatOffset((row - 2) * g.BytesPerRow()));
  return out;
}

}  // namespace

TEST(OffsetFormat, TheEditorMenuFormatsOnA300ByteDocument) {
  GridProbe g(300);
  // The default pads every row to the digits of the last one: 300 bytes end in a row at 288, which
  // is 0x120, so row 0 reads 0x000.
  EXPECT_EQ(RowTexts(g).front(), "0x000");
  EXPECT_EQ(RowTexts(g).back(), "0x120");
  g.SetOffsetFormat("a:|");
  // "a" is radix ten, so row 1, which starts at byte 16, reads 16.
  EXPECT_EQ(RowTexts(g)[1], "16");
  EXPECT_EQ(RowTexts(g).back(), "288");
  g.SetOffsetFormat("0!8:o|");
  // Radix 8 with prefix o: 16 is o20 and 288 is o440, while offset 0 shows no digits at all, only
  // the prefix.
  EXPECT_EQ(RowTexts(g)[0], "o");
  EXPECT_EQ(RowTexts(g)[1], "o20");
  EXPECT_EQ(RowTexts(g).back(), "o440");
  GridProbe empty(0);
  EXPECT_EQ(empty.FormatOffset(0), "0x0");
}

TEST(OffsetFormat, UnitsDigitsCaseAndTexts) {
  struct Case {
    const char* format;
    int64_t position;
    bool lower;
    const char* text;
  };
  // Parse gets 16 bytes per row, 2 per column and 1 per unit, which R and C name: 48 / 16 = 3 and
  // 48 / 2 = 24. A digit count pads with zeros, so 255 in hex at 8 digits is 000000FF.
  const Case cases[] = {
      {"2%a:|", 10, false, "5"},           // counts 2-byte units
      {"8!10:[|]", 255, false, "[000000FF]"},
      {"8!10:[|]", 255, true, "[000000ff]"},
      {"R%a:row |", 48, false, "row 3"},   // unit from 16 bytes per row
      {"C%a:|", 48, false, "24"},          // unit from 2 bytes per column
      {"%2:|", 5, false, "101"},           // empty unit before "%": the default
      {"", 1234, false, ""},
  };
  for (const Case& c : cases) {
    const OffsetFormat f = OffsetFormat::Parse(c.format, 16, 2, 1);
    SCOPED_TRACE(c.format);
    EXPECT_EQ(f.Format(c.position, c.lower), c.text);
  }
}

TEST(OffsetFormat, ParseErrorsKeepThePreviousFormat) {
  struct Case {
    const char* format;
    const char* message;
  };
  const Case cases[] = {
      {"10%a:|", "Invalid bytes per unit value 16, allowed: 1,2,4,8"},
      {"3%a:|", "Invalid bytes per unit value 3, allowed: 1,2,4,8"},
      {"-!10", "Missing char in offset format: :"},
      {"-!10:0x", "Missing char in offset format: |"},
      {"-!:0x|", "Missing char in offset format: number radix"},
      {"", nullptr},
      {"11:|", "Invalid radix in offset format (11h), allowed: 02h..10h"},
      {"1:|", "Invalid radix in offset format (1h), allowed: 02h..10h"},
      {"4!x:|", "Missing char in offset format: number radix"},
  };
  for (const Case& c : cases) {
    // The empty format is accepted, so it has no refusal to check.
    if (!c.message) continue;
    GridProbe g(300);
    SCOPED_TRACE(c.format);
    try {
      g.SetOffsetFormat(c.format);
      ADD_FAILURE() << "accepted";
    } catch (const EMPDatavisor& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // Every refused format leaves the default format text and its output.
    EXPECT_EQ(g.OffsetFormatText(), "-!10:0x|");
    EXPECT_EQ(g.FormatOffset(16), "0x010");
  }
}

TEST(OffsetFormat, UnitFollowsTheLayoutValueItNames) {
  GridProbe g(300);
  g.SetOffsetFormat("R%a:|");
  g.SetBytesPerRow(8);
  // With R naming the row width, 16 bytes at 8 per row are row 2.
  EXPECT_EQ(g.FormatOffset(16), "2");
  g.SetOffsetFormat("a:|");
  g.SetBytesPerUnit(4);  // the default unit follows the ruler unit
  EXPECT_EQ(g.FormatOffset(16), "4");
  g.SetRulerBytesPerUnit(2);
  EXPECT_EQ(g.FormatOffset(16), "8");
}

TEST(OffsetFormat, EventReplacesTheFormatAndSizesTheGutter) {
  GridProbe g(300);
  const int formatWidth = g.Viewport().ColWidth(0);
  EXPECT_EQ(formatWidth, 6 * 8 + 21);  // "0x120" and one spare character
  int64_t asked = -1;
  g.OnGetOffsetText = [&](int64_t number, std::string& text) {
    asked = number;
    text = "row " + std::to_string(number) + " (" + g.FormatOffset(number) + ")";  // not re-entered
  };
  EXPECT_EQ(g.FormatOffset(32), "row 32 (0x020)");
  // A width of -1 sizes the gutter from the last row's text, so the handler is asked for 288. The
  // width is then the length of that text plus one, times 8, plus 21.
  g.SetGutterWidth(-1);
  EXPECT_EQ(asked, 288);
  EXPECT_EQ(g.Viewport().ColWidth(0), static_cast<int>(std::string("row 288 (0x120)").size() + 1) * 8 + 21);
  g.SetGutterWidth(40);
  EXPECT_EQ(g.Viewport().ColWidth(0), 40);
  g.OnGetOffsetText = nullptr;
  g.SetOffsetFormat("");
  EXPECT_EQ(g.FormatOffset(300), "");
  // With the format empty, FormatOffset gives no text, while FormatOffsetAny still gives 300 in
  // hex.
  EXPECT_EQ(g.FormatOffsetAny(300), "12C");
}

TEST(RulerTexts, OneCharacterPerColumn) {
  struct Case {
    int bytesPerRow, unit, base;
    bool unicode, lower;
    const char* hex;
    const char* chars;
  };
  // The hex row has two characters per byte column and names each unit, and the character row has
  // one character per column. At unit 2 and base 10 the unit number sits in the last of its two
  // characters. Base 2 keeps only the last digit, so unit 2 reads 0. Unicode mode gives one
  // character per 2-byte unit.
  const Case cases[] = {
      {16, 1, 16, false, false, "000102030405060708090A0B0C0D0E0F", "0123456789ABCDEF"},
      {16, 1, 16, false, true, "000102030405060708090a0b0c0d0e0f", "0123456789abcdef"},
      {8, 2, 10, false, false, "0000000100020003", " 0 1 2 3"},
      {4, 1, 2, false, false, "00011011", "0101"},  // cut to the last digits
      {8, 2, 16, true, false, "0000000100020003", "0123"},
  };
  for (const Case& c : cases) {
    const RulerTexts r = RulerTexts::Build(c.bytesPerRow, c.unit, c.unicode, c.base, c.lower);
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(r.hex, c.hex);
    EXPECT_EQ(r.chars, c.chars);
  }
  EXPECT_EQ(RulerTexts::Build(15, 2, false, 16, false).HexAt(29), ' ');  // a row that is not whole units
}
