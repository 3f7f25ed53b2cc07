/*
 * Tests the inspector's value rows. FillCaretValues turns the bytes at the caret into signed,
 * unsigned, hex, binary, float and timestamp texts, and the position rows count from a start
 * offset set by FillCaretValues or FillStartOffset. The FileTime, Unix and Dos field decoders and
 * the float and binary formatters are also checked on their own. A test locale with a comma
 * separator and ISO-style dates makes the locale's share of every expected text visible. A final
 * check shows that ComputeHashes gives the same CRC and MD5 whether the bytes come in one block or
 * in chunks.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <optional>
#include <string>

#include "editor/core/HashJob.h"
#include "tests/engine/core/ChunkedBytes.h"
#include "editor/core/InspectorValues.h"

using editor::CaretFacts;
using editor::DateTimeFields;
using editor::InspectorLocale;
using editor::ValueTexts;

namespace {

// ISO dates with a comma for decimals, so that the tests see the locale's part.
InspectorLocale TestLocale() {
  // The caller decides whether the time is wanted; the callback only prints the fields it is
  // given.
  return {.decimalSeparator = ",", .formatDateTime = [](const DateTimeFields& f, bool withTime) {
            char text[64];
            if (withTime) {
              std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour,
                            f.minute, f.second);
            } else {
              std::snprintf(text, sizeof text, "%04d-%02d-%02d", f.year, f.month, f.day);
            }
            return std::string(text);
          }};
}

// Starts from InitialValueTexts, so rows that FillCaretValues does not write keep their initial
// texts.
ValueTexts Fill(const CaretFacts& facts) {
  ValueTexts texts = editor::InitialValueTexts();
  editor::FillCaretValues(texts, facts, TestLocale());
  return texts;
}

}  // namespace

TEST(InspectorValues, CaretRowsReadTheBytesAtTheCaret) {
  // The last byte 0x80 of a document: the missing bytes count as 0.
  ValueTexts last = Fill({.bytes = {0x80}});
  EXPECT_EQ(last[editor::kSigned8], "-128");
  EXPECT_EQ(last[editor::kSigned8Hex], "FFFFFF80");
  EXPECT_EQ(last[editor::kUnsigned8Bin], "10000000");
  EXPECT_EQ(last[editor::kUnsigned16], "128");
  EXPECT_EQ(last[editor::kSigned16Hex], "80");

  ValueTexts one = Fill({.bytes = {1, 0, 0, 0}});
  EXPECT_EQ(one[editor::kUnsigned32], "1");
  EXPECT_EQ(one[editor::kUnsigned32Hex], "00000001");
  EXPECT_EQ(one[editor::kUnix32], "1970-01-01 00:00:01");
  // With swapEndian the same bytes read big-endian: 0x01000000 = 16777216.
  EXPECT_EQ(Fill({.bytes = {1, 0, 0, 0}, .swapEndian = true})[editor::kUnsigned32], "16777216");

  // Little-endian these bytes are 0x3F800000, which is 1.0f, shown with two decimals and a comma.
  // Swapped they form a tiny denormal that rounds to 0,00.
  EXPECT_EQ(Fill({.bytes = {0, 0, 0x80, 0x3F}})[editor::kFloat32], "1,00");
  EXPECT_EQ(Fill({.bytes = {0, 0, 0x80, 0x3F}, .swapEndian = true})[editor::kFloat32], "0,00");
  // No bytes read as 0, the Unix epoch itself.
  EXPECT_EQ(Fill({})[editor::kUnix32], "1970-01-01") << "the time is left out at midnight";

  // Read big-endian, the eight bytes are -2. The 16-bit row reads only the first two bytes,
  // 0xFFFF, which gives -1.
  ValueTexts negative = Fill({.bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}, .swapEndian = true});
  EXPECT_EQ(negative[editor::kSigned64], "-2");
  EXPECT_EQ(negative[editor::kSigned64Hex], "FFFFFFFFFFFFFFFE");
  EXPECT_EQ(negative[editor::kSigned16], "-1");
}

TEST(InspectorValues, PositionCountsFromTheStartOffset) {
  // The position row is the caret minus the start offset: 4 - 16 = -12, shown in hex as 64-bit
  // two's complement.
  ValueTexts texts = Fill({.caretPosition = 4, .startOffset = 16, .selectionCount = 3});
  EXPECT_EQ(texts[editor::kStartOffsetDec], "16");
  EXPECT_EQ(texts[editor::kStartOffsetHex], "10");
  // In binary the start offset is padded to 32 digits.
  EXPECT_EQ(texts[editor::kStartOffsetBin], "00000000000000000000000000010000");
  EXPECT_EQ(texts[editor::kPositionDec], "-12");
  EXPECT_EQ(texts[editor::kPositionHex], "FFFFFFFFFFFFFFF4");
  EXPECT_EQ(texts[editor::kSelectionCount], "3");
  editor::FillStartOffset(texts, -5);
  EXPECT_EQ(texts[editor::kStartOffsetDec], "-5");
  EXPECT_EQ(texts[editor::kStartOffsetHex], "FFFFFFFFFFFFFFFB") << "64-bit, as the position";
  // 5 << 32 = 21474836480 = 0x500000000, which needs 35 binary digits.
  editor::FillStartOffset(texts, int64_t{5} << 32);
  EXPECT_EQ(texts[editor::kStartOffsetDec], "21474836480");
  EXPECT_EQ(texts[editor::kStartOffsetHex], "500000000");
  EXPECT_EQ(texts[editor::kStartOffsetBin], "10100000000000000000000000000000000")
      << "longer than 32 digits kept whole";
  EXPECT_EQ(texts[editor::kDocumentCrc], "0") << "other writers' entries are left alone";
}

// Expected dates from Python's datetime.
TEST(InspectorValues, TimestampsAgainstACalendar) {
  struct Case {
    const char* name;
    std::optional<DateTimeFields> got;
    std::optional<DateTimeFields> expected;
  };
  // An empty optional is how a decoder reports input that is no valid date, which the rows show as
  // ERROR.
  const std::optional<DateTimeFields> error;
  // A FILETIME past year 9999 falls back to day 0, 30 December 1899, and keeps its time of day.
  // DOS values with impossible fields give no date at all.
  const Case cases[] = {
      {.name = "FILETIME 0", .got = editor::FileTimeFields(0), .expected = DateTimeFields{1601, 1, 1}},
      {.name = "FILETIME leap day", .got = editor::FileTimeFields(0x01DA6B158F29FDB0),
       .expected = DateTimeFields{2024, 2, 29, 13, 45, 30, 123}},
      {.name = "FILETIME last second of 9999", .got = editor::FileTimeFields(0x24C85A5ED127A980),
       .expected = DateTimeFields{9999, 12, 31, 23, 59, 59}},
      {.name = "FILETIME in 10000 keeps its time on day 0", .got = editor::FileTimeFields(0x24C85AC366F52000),
       .expected = DateTimeFields{1899, 12, 30, 12, 0, 0}},
      {.name = "FILETIME bit 63", .got = editor::FileTimeFields(0x8000000000000000), .expected = error},
      {.name = "UNIX max", .got = editor::UnixTimeFields(0xFFFFFFFF), .expected = DateTimeFields{2106, 2, 7, 6, 28, 15}},
      {.name = "UNIX leap day 2000", .got = editor::UnixTimeFields(0x38BB5257),
       .expected = DateTimeFields{2000, 2, 29, 5, 0, 7}},
      {.name = "DOS leap day", .got = editor::DosTimeFields(0x585D6DAF), .expected = DateTimeFields{2024, 2, 29, 13, 45, 30}},
      {.name = "DOS 29 Feb of a common year", .got = editor::DosTimeFields(0x5A5D6DAF), .expected = error},
      {.name = "DOS month 13", .got = editor::DosTimeFields(0x59A10000), .expected = error},
      {.name = "DOS hour 24", .got = editor::DosTimeFields(0x5821C000), .expected = error},
      {.name = "DOS second 60", .got = editor::DosTimeFields(0x5821001E), .expected = error},
      {.name = "DOS zero day", .got = editor::DosTimeFields(0), .expected = error},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
  // The last byte 0x80 sets bit 63 of the little-endian FILETIME, so the Win64 row shows ERROR.
  EXPECT_EQ(Fill({.bytes = {0, 0, 0, 0, 0, 0, 0, 0x80}})[editor::kWin64], "ERROR");
}

TEST(InspectorValues, FloatsOfEveryKind) {
  struct Case {
    uint64_t bits;
    const char* text;
  };
  // Infinities print as INF and -INF, quiet NaNs of either sign as NAN, and a signalling NaN as
  // ERROR.
  const Case doubles[] = {
      {.bits = 0x7FF0000000000000, .text = "INF"},
      {.bits = 0xFFF0000000000000, .text = "-INF"},
      {.bits = 0x7FF8000000000001, .text = "NAN"},
      {.bits = 0xFFF8000000000000, .text = "NAN"},
      {.bits = 0x7FF0000000000001, .text = "ERROR"},  // signalling
      {.bits = 0x0000000000000001, .text = "0,00"},   // the smallest denormal
      {.bits = std::bit_cast<uint64_t>(-2.5), .text = "-2,50"},
      {.bits = std::bit_cast<uint64_t>(1e20), .text = "100000000000000000000,00"},
      // Fixed up to 32 characters, past that scientific and exact to 17 digits.
      {.bits = std::bit_cast<uint64_t>(1e29), .text = "99999999999999991433150857216,00"},
      {.bits = std::bit_cast<uint64_t>(1e30), .text = "1,0000000000000000e+30"},
      {.bits = 0x7FEFFFFFFFFFFFFF, .text = "1,7976931348623157e+308"},
      {.bits = 0xFFEFFFFFFFFFFFFF, .text = "-1,7976931348623157e+308"},
  };
  // std::hex makes the failure message show the bit pattern of the failing case.
  for (const Case& c : doubles) EXPECT_EQ(editor::FormatFloat64(c.bits, ","), c.text) << std::hex << c.bits;
  EXPECT_EQ(editor::FormatFloat32(0x7FC00000, ","), "NAN");
  EXPECT_EQ(editor::FormatFloat32(0x7F800001, ","), "ERROR");
  EXPECT_EQ(editor::FormatFloat32(0x00000001, ","), "0,00");
  // The largest float32 prints like a double in scientific form, with 17 significant digits.
  EXPECT_EQ(editor::FormatFloat32(0x7F7FFFFF, ","), "3,4028234663852886e+38");
}

TEST(InspectorValues, FormatBinaryPadsToTheWidth) {
  EXPECT_EQ(editor::FormatBinary(8, 5), "00000101");
  EXPECT_EQ(editor::FormatBinary(16, 0), "0000000000000000");
  EXPECT_EQ(editor::FormatBinary(8, 511), "111111111") << "a longer result is kept whole";
  // -1 comes back as 64 ones.
  EXPECT_EQ(editor::FormatBinary(8, -1).size(), 64u) << "negatives come back as 64-bit two's complement";
}

// These are the published CRC-32 and MD5 of this pangram. ChunkedBytes serves the same text in
// chunks, so the result must not depend on where the chunk borders fall.
TEST(HashJob, ChunksGiveTheWholeRunsChecksums) {
  const std::string text = "The quick brown fox jumps over the lazy dog";
  const engine::MemoryBytes bytes(reinterpret_cast<const uint8_t*>(text.data()), std::ssize(text));
  const editor::HashTexts whole = editor::ComputeHashes(bytes, 0, std::ssize(text));
  EXPECT_EQ(whole.crc, "414FA339");
  EXPECT_EQ(whole.md5, "9E107D9D372BB6826BD81D3542A419D6");
  const ChunkedBytes pieces({text.begin(), text.end()}, {3, 1, 7});
  EXPECT_EQ(editor::ComputeHashes(pieces, 0, std::ssize(text)), whole);
  EXPECT_EQ(editor::ComputeHashes(bytes, 0, 0).md5, "D41D8CD98F00B204E9800998ECF8427E");
}
