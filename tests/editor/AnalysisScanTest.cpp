#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/core/DateTimeScan.h"
#include "editor/core/StringScan.h"

using editor::DateTimeFields;
using editor::StringSearchOptions;

namespace {

std::string Ascii(const std::string& data, StringSearchOptions options = {}) {
  std::string lines;
  editor::ScanAsciiStrings(reinterpret_cast<const uint8_t*>(data.data()), std::ssize(data), options, lines);
  return lines;
}

std::string Unicode(const std::string& data, StringSearchOptions options = {}) {
  std::string lines;
  editor::ScanUnicodeStrings(reinterpret_cast<const uint8_t*>(data.data()), std::ssize(data), options, lines);
  return lines;
}

editor::InspectorLocale IsoLocale() {
  return {.decimalSeparator = ".", .formatDateTime = [](const DateTimeFields& f, bool withTime) {
            char text[64];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", f.year, f.month, f.day);
            std::string out = text;
            if (withTime) {
              std::snprintf(text, sizeof text, " %02d:%02d:%02d", f.hour, f.minute, f.second);
              out += text;
            }
            return out;
          }};
}

std::string Bytes64(uint64_t v) { return std::string(reinterpret_cast<const char*>(&v), 8); }

}  // namespace

TEST(StringScan, RunsBetweenTheLengthsAreListed) {
  const std::string hello = std::string("Hello world") + '\0';
  EXPECT_EQ(Ascii(hello), "  0x0000: Hello world\n");
  EXPECT_EQ(Ascii(hello, {.minLength = 12}), "");
  EXPECT_EQ(Ascii(std::string("abc:def") + '\0'), "  0x0000: abc:def\n") << "':' counts";
  EXPECT_EQ(Ascii(std::string("a-b.c!") + '\0'), "");
  EXPECT_EQ(Ascii(std::string("xx\x01" "a-b.c!") + '\0', {.minLength = 2, .nonAlphanumeric = true}),
            "  0x0000: xx\n  0x0003: a-b.c!\n");
  EXPECT_EQ(Ascii(std::string("\x14\x15\x16" "ABCD") + '\0', {.nonAlphanumeric = true}), "  0x0000: \x14\x15\x16" "ABCD\n")
      << "codes from 20 count";
  EXPECT_EQ(Ascii("\xff" "ABCDEFG"), "") << "a run open at the end is not listed";
  EXPECT_EQ(Ascii(std::string(20, 'a') + '\0', {.maxLength = 19}), "");
  EXPECT_EQ(Ascii(std::string(0x12345, '\0') + "abcde" + '\0'), "  0x12345: abcde\n");
}

TEST(StringScan, UnicodeRunsStartAtEvenOffsets) {
  const std::string test = std::string("T\0e\0s\0t\0\0\0", 10);
  EXPECT_EQ(Unicode(std::string(3, '\xff') + test, {.minLength = 4}), "");
  EXPECT_EQ(Unicode(std::string(4, '\xff') + test, {.minLength = 4}), "  0x0004: Test\n");
}

TEST(DateTimeScan, ReadingsInThePeriodAreListedAndMarked) {
  const DateTimeFields searched{2008, 6, 15};
  const editor::DateTimeQuery query{.searched = searched, .tolerance = 3};
  EXPECT_TRUE(editor::InPeriod({2006, 1, 1}, query));
  EXPECT_FALSE(editor::InPeriod({2005, 12, 31, 23, 59, 59}, query));
  EXPECT_FALSE(editor::InPeriod({2008, 6, 15, 12, 0, 0}, query));
  EXPECT_TRUE(editor::InPeriod({2008, 6, 15}, query));

  // FILETIME of 2006-01-01 after two filler bytes that are no timestamp.
  const std::string data = std::string("\xff\xff", 2) + Bytes64(0x01C60E664EE94000);
  std::string lines;
  std::vector<editor::SearchResult> results;
  ASSERT_TRUE(editor::ScanDateTimes(reinterpret_cast<const uint8_t*>(data.data()), std::ssize(data), query,
                                    IsoLocale(), lines, results));
  EXPECT_EQ(lines, "  0x0002: WIN 64 = 2006-01-01\n");
  EXPECT_EQ(results, (std::vector<editor::SearchResult>{{2, 8}}));
  EXPECT_EQ(editor::DateScanHeader(query, IsoLocale()), "Datetime Analysis Results (2008-06-15,3)");

  lines.clear();
  results.clear();
  editor::ScanDateTimes(reinterpret_cast<const uint8_t*>("1234567"), 7, query, IsoLocale(), lines, results);
  EXPECT_TRUE(lines.empty()) << "seven bytes hold no reading";
}
