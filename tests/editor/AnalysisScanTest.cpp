/*
 * Checks the editor's string and timestamp scans against fixed expectations. The string scans list
 * ASCII and 16-bit runs by length and character class. The timestamp scan finds FILETIME, UNIX and
 * DOS readings in the searched period, lists them up to a limit and marks every one. Each scan
 * also runs over the same data stored in uneven pieces, which must give identical lines and marks.
 * A cancel from the progress callback must end a scan with the cancel exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "editor/core/DateTimeScan.h"
#include "editor/core/StringScan.h"
#include "engine/core/EngineErrors.h"
#include "tests/engine/core/ChunkedBytes.h"

using editor::DateTimeFields;
using editor::StringSearchOptions;

namespace {

engine::MemoryBytes BytesOf(const std::string& data) {
  return {reinterpret_cast<const uint8_t*>(data.data()), std::ssize(data)};
}

// Scans the data in one block and stored in small pieces (runs then cross
// piece seams); both must list the same.
template <typename Scan>
std::string ScanBothWays(const std::string& data, StringSearchOptions options, Scan scan) {
  std::string lines;
  scan(BytesOf(data), options, lines, engine::ProgressEvent{});
  std::string pieceLines;
  // Piece sizes 1, 3, 2 and 7 put seams inside most runs, so a scan that lost its state at a seam
  // would list different lines.
  scan(ChunkedBytes({data.begin(), data.end()}, {1, 3, 2, 7}), options, pieceLines, engine::ProgressEvent{});
  EXPECT_EQ(pieceLines, lines);
  return lines;
}

std::string Ascii(const std::string& data, StringSearchOptions options = {}) {
  return ScanBothWays(data, options, editor::ScanAsciiStrings);
}

std::string Unicode(const std::string& data, StringSearchOptions options = {}) {
  return ScanBothWays(data, options, editor::ScanUnicodeStrings);
}

editor::InspectorLocale IsoLocale() {
  // Prints dates as year-month-day and adds hours, minutes and seconds only when withTime is set,
  // so the expected lines do not depend on the desktop's locale.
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

// The eight bytes of v in host byte order, the same order the brute-force check reads back with
// memcpy.
std::string Bytes64(uint64_t v) { return std::string(reinterpret_cast<const char*>(&v), 8); }

}  // namespace

TEST(StringScan, RunsBetweenTheLengthsAreListed) {
  const std::string hello = std::string("Hello world") + '\0';
  // The trailing NUL closes the run, so its 11 characters are listed at offset 0, and minLength 12
  // then drops it.
  EXPECT_EQ(Ascii(hello), "  0x0000: Hello world\n");
  EXPECT_EQ(Ascii(hello, {.minLength = 12}), "");
  EXPECT_EQ(Ascii(std::string("abc:def") + '\0'), "  0x0000: abc:def\n") << "':' counts";
  // Without nonAlphanumeric the punctuation splits this into one-letter pieces, none long enough
  // to list.
  EXPECT_EQ(Ascii(std::string("a-b.c!") + '\0'), "");
  // Code 1 ends "xx" after two bytes, so the second run starts at offset 3.
  EXPECT_EQ(Ascii(std::string("xx\x01" "a-b.c!") + '\0', {.minLength = 2, .nonAlphanumeric = true}),
            "  0x0000: xx\n  0x0003: a-b.c!\n");
  EXPECT_EQ(Ascii(std::string("\x14\x15\x16" "ABCD") + '\0', {.nonAlphanumeric = true}), "  0x0000: \x14\x15\x16" "ABCD\n")
      << "codes from 20 count";
  EXPECT_EQ(Ascii("\xff" "ABCDEFG"), "") << "a run open at the end is not listed";
  EXPECT_EQ(Ascii(std::string(20, 'a') + '\0', {.maxLength = 19}), "");
  // Offsets are printed with at least four hex digits, and more when needed: five for 0x12345.
  EXPECT_EQ(Ascii(std::string(0x12345, '\0') + "abcde" + '\0'), "  0x12345: abcde\n");
}

TEST(StringScan, UnicodeRunsStartAtEvenOffsets) {
  const std::string test = std::string("T\0e\0s\0t\0\0\0", 10);
  // Three filler bytes leave "Test" at odd offset 3, so no run is found; four filler bytes put it
  // at even offset 4.
  EXPECT_EQ(Unicode(std::string(3, '\xff') + test, {.minLength = 4}), "");
  EXPECT_EQ(Unicode(std::string(4, '\xff') + test, {.minLength = 4}), "  0x0004: Test\n");
}

// With searched 2008-06-15 and tolerance 3, the period runs from 2006-01-01 up to the searched
// moment itself, so noon of the searched day is already outside.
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
  editor::ScanDateTimes(BytesOf(data), query, IsoLocale(), lines, results);
  EXPECT_EQ(lines, "  0x0002: WIN 64 = 2006-01-01\n");
  EXPECT_EQ(results, (std::vector<editor::SearchResult>{{2, 8}}));
  EXPECT_EQ(editor::DateScanHeader(query, IsoLocale()), "Datetime Analysis Results (2008-06-15,3)");

  lines.clear();
  results.clear();
  editor::ScanDateTimes(BytesOf("1234567"), query, IsoLocale(), lines, results);
  EXPECT_TRUE(lines.empty()) << "seven bytes hold no reading";
}

// Random data would fill the notepad with millions of lines: past the limit
// the readings are counted on one line, and all of them stay marked.
TEST(DateTimeScan, ListStopsAtTheLimitAndCountsTheRest) {
  // Three copies of the same in-period FILETIME, at offsets 0, 8 and 16.
  const std::string data = Bytes64(0x01C60E664EE94000) + Bytes64(0x01C60E664EE94000) + Bytes64(0x01C60E664EE94000);
  editor::DateTimeQuery query{.searched = {2008, 6, 15}, .tolerance = 3};
  std::string all;
  std::vector<editor::SearchResult> allResults;
  editor::ScanDateTimes(BytesOf(data), query, IsoLocale(), all, allResults);
  ASSERT_EQ(allResults.size(), 3u);

  query.listLimit = 1;
  std::string lines;
  std::vector<editor::SearchResult> results;
  editor::ScanDateTimes(BytesOf(data), query, IsoLocale(), lines, results);
  // With listLimit 1, the first reading is listed and the other two are counted on one line.
  EXPECT_EQ(lines, "  0x0000: WIN 64 = 2006-01-01\n  ... 2 more found, not listed\n");
  EXPECT_EQ(results, allResults);

  query.listLimit = 3;
  lines.clear();
  results.clear();
  editor::ScanDateTimes(BytesOf(data), query, IsoLocale(), lines, results);
  EXPECT_EQ(lines, all) << "exactly at the limit nothing is counted";
}

// The raw-value ranges give exactly what converting every reading gives.
TEST(DateTimeScan, RangesAgreeWithConvertingEveryReading) {
  // A fixed seed makes the data and the planted readings the same on every run.
  std::mt19937_64 random(11);
  const editor::InspectorLocale locale = IsoLocale();
  const editor::DateTimeQuery queries[] = {
      {.searched = {2008, 6, 15}, .tolerance = 3},
      {.searched = {1985, 3, 1, 13, 30, 5}, .tolerance = 1},
      {.searched = {2107, 12, 31}, .tolerance = 200},
      {.searched = {1900, 1, 1}, .tolerance = 255},  // 1899-12-30 lies in the period: FILETIMEs past 9999 count
      {.searched = {1971, 12, 31, 23, 59, 59}, .tolerance = 2},  // UNIX time from its start
  };
  for (const editor::DateTimeQuery& query : queries) {
    // Random bytes with real timestamps around the period planted among them.
    std::string data(4096, '\0');
    for (char& c : data) c = static_cast<char>(random());
    for (int i = 0; i < 200; ++i) {
      // Years run from tolerance plus two before the searched year to two after it. For 2008 with
      // tolerance 3 that is 2003 to 2010, so readings just outside the period are planted too.
      const int year = query.searched.year - query.tolerance - 2 + static_cast<int>(random() % (query.tolerance + 5));
      const auto at = static_cast<size_t>(random() % (data.size() - 8));
      const uint64_t day = random() % 365;
      uint64_t value = 0;
      switch (random() % 3) {
        // FILETIME counts 100-nanosecond ticks since 1601, at 864000000000 per day, here with
        // 365-day years. Years before 1601 are moved up to 1601.
        case 0: value = (static_cast<uint64_t>(std::max(1601, year) - 1601) * 365 + day) * 864000000000ull + random() % 864000000000ull; break;
        // UNIX seconds since 1970, using 31556952 seconds per average year, cut down to 32 bits.
        case 1: value = static_cast<uint32_t>((std::max(1970, year) - 1970) * 31556952ll + static_cast<int64_t>(day) * 86400 + static_cast<int64_t>(random() % 86400)); break;
        // DOS date and time packed in 32 bits: years from 1980 from bit 25, month at bit 21, day
        // at 16, hour at 11, minute at 5, and two-second units in the low five bits.
        default: value = static_cast<uint32_t>((std::clamp(year, 1980, 2107) - 1980) << 25 | (1 + random() % 12) << 21 |
                                                (1 + random() % 31) << 16 | (random() % 24) << 11 | (random() % 60) << 5 | random() % 30); break;
      }
      // Eight bytes are copied even for 32-bit values, so the zero upper half overwrites its
      // neighbours. Later plants may overlap earlier ones, which the check below allows for
      // because it reads the final bytes.
      std::memcpy(data.data() + at, &value, 8);
    }
    std::string lines;
    std::vector<editor::SearchResult> results;
    editor::ScanDateTimes(BytesOf(data), query, locale, lines, results);
    // Stored in pieces, the readings that straddle them are found too.
    std::string pieceLines;
    std::vector<editor::SearchResult> pieceResults;
    editor::ScanDateTimes(ChunkedBytes({data.begin(), data.end()}, {5, 1, 9, 300}), query, locale, pieceLines,
                          pieceResults);
    EXPECT_EQ(pieceResults, results);
    EXPECT_EQ(pieceLines, lines);
    std::vector<editor::SearchResult> expected;
    // Brute force: at each offset with eight bytes left, the value is converted as a FILETIME, a
    // UNIX time and a DOS time in that order. The scan's results must match this list exactly,
    // order included.
    for (size_t q = 0; q + 8 <= data.size(); ++q) {
      uint64_t v64 = 0;
      std::memcpy(&v64, data.data() + q, 8);
      const auto v32 = static_cast<uint32_t>(v64);
      const auto q64 = static_cast<int64_t>(q);
      // FileTimeFields and DosTimeFields give no fields for values they cannot convert, while
      // UnixTimeFields gives fields for every 32-bit value.
      if (const auto f = editor::FileTimeFields(v64); f && editor::InPeriod(*f, query)) expected.push_back({q64, 8});
      if (editor::InPeriod(editor::UnixTimeFields(v32), query)) expected.push_back({q64, 4});
      if (const auto f = editor::DosTimeFields(v32); f && editor::InPeriod(*f, query)) expected.push_back({q64, 4});
    }
    EXPECT_EQ(results, expected) << query.searched.year << " tolerance " << query.tolerance;
    EXPECT_FALSE(expected.empty()) << "no reading of " << query.searched.year << " found: the test plants too few";
  }
}

// A cancel ends the scan with the one cancel exception; what it listed stays.
TEST(AnalysisScan, ACancelledScanKeepsWhatItListed) {
  // The 3 MiB of code 1 keep the two strings far apart, so the cancel at the second progress
  // report falls between them, as the checks below expect.
  const std::string data = "first string\n" + std::string(3 << 20, '\x01') + "second string";
  int reports = 0;
  const engine::ProgressEvent cancelSecond = [&](engine::ProgressKind, const std::string&, int, bool& cancel) {
    cancel = ++reports == 2;
  };
  std::string lines;
  EXPECT_THROW(editor::ScanAsciiStrings(BytesOf(data), {}, lines, cancelSecond), engine::EOperationCancelled);
  EXPECT_NE(lines.find("first string"), std::string::npos);
  EXPECT_EQ(lines.find("second string"), std::string::npos);

  // The count is reset so the date scan is also cancelled at its second report.
  reports = 0;
  std::string dates;
  std::vector<editor::SearchResult> results;
  EXPECT_THROW(
      editor::ScanDateTimes(BytesOf(data), {.searched = {2006, 1, 1}}, IsoLocale(), dates, results, cancelSecond),
      engine::EOperationCancelled);
}
