/*
 * Checks PatternSearch's forward, backward and find-all searches against plain reference scans
 * defined here. PreparePattern yields the pattern bytes plus a 256-entry table that maps each data
 * byte before comparison, and the references compare table[data byte] with the pattern byte, so
 * they follow whatever folding or translation the table encodes. ExpectAgrees runs all three
 * searches over one MemoryBytes block and over a ChunkedBytes split into small pieces, so matches
 * cross piece boundaries. Random rounds sweep translations, case folding, Unicode settings and
 * arbitrary tables, and a fixture checks progress reports and cancellation on a 12 MiB buffer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineErrors.h"
#include "engine/core/HexText.h"
#include "engine/core/PatternSearch.h"
#include "engine/core/SearchPattern.h"
#include "engine/core/Translation.h"
#include "tests/engine/core/ChunkedBytes.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

// Copies each character into one byte as it stands, with no translation.
Bytes Ansi(std::string_view text) { return {text.begin(), text.end()}; }

// A text pattern (isText true) built from ANSI characters; ignoreCase and the display settings go
// straight to PreparePattern.
SearchPattern Text(std::string_view text, bool ignoreCase = false, DisplaySettings display = {}) {
  return PreparePattern(Ansi(text), ignoreCase, true, display);
}

// The search as a plain byte-by-byte scan that restarts one byte after the
// start of each failed partial match: the results the fast search must give.
int64_t ReferenceFind(const Bytes& data, const SearchPattern& pattern, int64_t last, int64_t first) {
  const auto size = static_cast<int64_t>(data.size());
  const auto m = static_cast<int64_t>(pattern.bytes.size());
  int64_t result = -1;
  // A last past the data is clamped to the final byte, so last 100 over "ABC" acts as 2.
  if (last >= size) last = size - 1;
  // Nothing is found for an empty pattern or when the pattern cannot fit in [first, last]: "BC"
  // over "ABC" with first 0 and last 1 needs 0 + 2 <= 2, which fails.
  if (!(m > 0 && first + m <= last + 1)) return result;
  int64_t c = first;
  int64_t i = 0;
  // One past the start of the current partial match: where scanning resumes after a mismatch.
  int64_t restart = first + 1;
  for (;;) {
    if (c > last) break;
    // The data byte goes through the table first, so case folding or translation applies to the
    // data side only.
    if (pattern.table[data[c]] == pattern.bytes[i]) {
      if (i == m - 1) {
        // c is the match's last byte, so the match starts m - 1 bytes earlier.
        result = c - m + 1;
        break;
      }
      // A partial match begins at c, so a later failure resumes at c + 1.
      if (i == 0) restart = c + 1;
      ++c;
      ++i;
    } else {
      c = restart;
      i = 0;
      // Keeps restart one ahead of c for the case where the byte at c fails at i == 0.
      ++restart;
    }
  }
  return result;
}

// The caller must ensure s + pattern size does not exceed the data size.
bool MatchesAt(const Bytes& data, const SearchPattern& pattern, int64_t s) {
  for (size_t k = 0; k < pattern.bytes.size(); ++k) {
    if (pattern.table[data[s + k]] != pattern.bytes[k]) return false;
  }
  return true;
}

// The highest start in [max(first, 0), lastStart] where the whole pattern fits in the data and
// matches; lastStart bounds the start only, so a match may run past it.
int64_t ReferenceBackward(const Bytes& data, const SearchPattern& pattern, int64_t first, int64_t lastStart) {
  const auto m = static_cast<int64_t>(pattern.bytes.size());
  if (m == 0) return -1;
  // Starts no later than size - m: for "ABAB" in "ABABABAB" with lastStart 7 the scan begins at 4,
  // which matches.
  for (int64_t s = std::min(lastStart, static_cast<int64_t>(data.size()) - m); s >= std::max<int64_t>(first, 0); --s) {
    if (MatchesAt(data, pattern, s)) return s;
  }
  return -1;
}

// Each forward search resumes just past the previous match, so matches never overlap: "ABA" over
// "ABABABAB" gives 0, then from 3 finds 4, then from 7 finds nothing.
std::vector<int64_t> ReferenceAll(const Bytes& data, const SearchPattern& pattern, int64_t first, int64_t last) {
  std::vector<int64_t> all;
  for (int64_t p = ReferenceFind(data, pattern, last, first); p >= 0;
       p = ReferenceFind(data, pattern, last, p + static_cast<int64_t>(pattern.bytes.size()))) {
    all.push_back(p);
  }
  return all;
}

// Forward search over one in-memory block; like PatternSearch::Find it takes last before first.
int64_t Find(const Bytes& data, const SearchPattern& pattern, int64_t last, int64_t first) {
  const MemoryBytes bytes(data);
  return PatternSearch(bytes).Find(pattern, last, first).position;
}

// Checks every kind of search of one pattern over one buffer against the references.
void ExpectAgrees(const Bytes& data, const SearchPattern& pattern, int64_t first, int64_t last,
                  const std::string& context) {
  // In one block, and in pieces of a few bytes that a match straddles.
  const MemoryBytes whole(data);
  const ChunkedBytes pieces(data, {1, 5, 2, 13, 700});
  // Both views go through the DocumentBytes interface, so the one search code is tested on a
  // single block and on many pieces.
  for (const DocumentBytes* bytes : {static_cast<const DocumentBytes*>(&whole), static_cast<const DocumentBytes*>(&pieces)}) {
    const PatternSearch search(*bytes);
    // Find takes (last, first) while FindBackward and FindAll take (first, last); each reference
    // keeps its own search's order.
    ASSERT_EQ(search.Find(pattern, last, first).position, ReferenceFind(data, pattern, last, first)) << context;
    ASSERT_EQ(search.FindBackward(pattern, first, last).position, ReferenceBackward(data, pattern, first, last))
        << context;
    ASSERT_EQ(search.FindAll(pattern, first, last).positions, ReferenceAll(data, pattern, first, last)) << context;
  }
}

// The failure message for a random round: its range, pattern bytes and data size.
std::string Describe(const Bytes& data, const SearchPattern& pattern, int64_t first, int64_t last) {
  std::string s = "first " + std::to_string(first) + " last " + std::to_string(last) + " pattern";
  for (const uint8_t b : pattern.bytes) s += " " + std::to_string(b);
  s += " data size " + std::to_string(data.size());
  return s;
}

}  // namespace

TEST(PatternSearch, EdgeCasesOfTheForwardSearch) {
  const Bytes abab = Ansi("ABABABAB");
  // Searching from 3, the start of the second "AB", skips the overlapping match at 2 and finds 4.
  EXPECT_EQ(Find(abab, Text("ABAB"), 7, 0), 0);
  // Find Next starts on the match's last byte and skips the overlapping match at 2.
  EXPECT_EQ(Find(abab, Text("ABAB"), 7, 3), 4);

  const Bytes dots = Ansi(".....X.X");
  EXPECT_EQ(Find(dots, Text("X"), 7, 0), 5);
  // Starting at 6 passes over the X at 5 and finds the one at 7.
  EXPECT_EQ(Find(dots, Text("X"), 7, 6), 7);

  const Bytes hex{0x01, 0x12, 0x23};
  // A byte pattern (isText false) parsed from hex text, expected to match from the second byte
  // rather than at the leading 0x01.
  EXPECT_EQ(Find(hex, PreparePattern(HexTextToBytes("1 2 3", false), false, false, {}), 2, 0), 1);

  const Bytes abc = Ansi("ABC");
  // An empty pattern never matches.
  EXPECT_EQ(Find(abc, Text(""), 2, 0), -1);
  EXPECT_EQ(Find(abc, Text("BC"), 1, 0), -1);  // does not fit before last
  EXPECT_EQ(Find(abc, Text("BC"), 2, 0), 1);
  EXPECT_EQ(Find(abc, Text("BC"), 100, 0), 1);  // last is clamped to the data
  EXPECT_EQ(Find(abc, Text("BC"), 2, 2), -1);
  // A start past the data finds nothing rather than failing.
  EXPECT_EQ(Find(abc, Text("BC"), 2, 7), -1);
  EXPECT_EQ(Find(abc, Text("AB"), 2, -5), 0);  // a start before the data counts as 0
  // Empty data finds nothing whatever last is.
  EXPECT_EQ(Find({}, Text("A"), 10, 0), -1);
}

TEST(PatternSearch, IgnoreCaseFoldsBothSidesThroughAnsiUnderEbcdic) {
  const DisplaySettings ebcdic{.translation = TranslationKind::Ebcdic};
  Bytes data = Ansi("say HeLLo!");
  // Converts the ANSI text into the EBCDIC set in place, as the document would hold it.
  AnsiToSet(TranslationKind::Ebcdic, data.data(), data.data(), data.size());
  EXPECT_EQ(Find(data, Text("hello", true, ebcdic), 100, 0), 4);
  EXPECT_EQ(Find(data, Text("HELLO", true, ebcdic), 100, 0), 4);
  // Without folding, lowercase "hello" misses the mixed-case "HeLLo".
  EXPECT_EQ(Find(data, Text("hello", false, ebcdic), 100, 0), -1);
  EXPECT_EQ(Find(data, Text("HeLLo", false, ebcdic), 100, 0), 4);
  // With default display the EBCDIC bytes are not read as these letters, so the same folded search
  // fails.
  EXPECT_EQ(Find(data, Text("hello", true), 100, 0), -1);  // the same bytes read as ANSI
}

TEST(PatternSearch, UnicodePatternsInBothByteOrders) {
  // Each Unicode character takes two bytes; little-endian "A" puts 0x41 first and so starts at 1,
  // big-endian puts 0x00 first and starts at 0.
  const Bytes data{0x00, 0x41, 0x00, 0x61, 0x00};
  EXPECT_EQ(Find(data, Text("A", false, {.unicodeChars = true}), 4, 0), 1);
  EXPECT_EQ(Find(data, Text("A", false, {.unicodeChars = true, .unicodeBigEndian = true}), 4, 0), 0);
  EXPECT_EQ(Find(data, Text("a", false, {.unicodeChars = true, .unicodeBigEndian = true}), 4, 0), 2);
  // Folded, big-endian "a" also matches the "A" at 0, which comes before the "a" at 2.
  EXPECT_EQ(Find(data, Text("a", true, {.unicodeChars = true, .unicodeBigEndian = true}), 4, 0), 0);
}

// The fast search against the reference scan on small alphabets, where
// partial matches, case variants and every translation come up often.
TEST(PatternSearch, RandomSearchesAgreeWithTheByteByByteScan) {
  // A fixed seed makes a failing round repeat.
  std::mt19937 rng(20240613);
  // Both bounds are inclusive.
  const auto pick = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
  // Characters mixing letter cases and high bytes, from which most alphabet symbols are drawn.
  const std::string_view pool = "aAbBeE\xC9\xE9\xC4\xE4\x8A\x9A\x9F\xFF| ?";
  const TranslationKind kinds[] = {TranslationKind::AsIs,  TranslationKind::Oem850, TranslationKind::Ascii7,
                                   TranslationKind::Mac,   TranslationKind::Ebcdic, TranslationKind::Custom};
  for (int round = 0; round < 6000; ++round) {
    DisplaySettings display{.translation = kinds[pick(0, 5)]};
    // Unicode is only tried with the AsIs translation, about one such round in three.
    if (display.translation == TranslationKind::AsIs && pick(0, 2) == 0) {
      display.unicodeChars = true;
      display.unicodeBigEndian = pick(0, 1) == 1;
    }
    const bool ignoreCase = pick(0, 1) == 1;
    // Three rounds in four search for text; the rest for raw bytes with no translation.
    const bool isText = pick(0, 3) != 0;

    Bytes alphabet;
    // An alphabet of one to five symbols, one in five a random byte; so few symbols make partial
    // matches and restarts frequent.
    for (int64_t n = pick(1, 5); n > 0; --n) {
      alphabet.push_back(pick(0, 4) == 0 ? static_cast<uint8_t>(pick(0, 255))
                                         : static_cast<uint8_t>(pool[pick(0, pool.size() - 1)]));
    }
    // Mostly up to 200 bytes, one round in ten up to 3000.
    const int64_t length = pick(0, 9) == 0 ? pick(0, 3000) : pick(0, 200);
    Bytes text(length);
    for (uint8_t& c : text) c = alphabet[pick(0, alphabet.size() - 1)];

    // The document: the text in the document's set, as the control would store it.
    Bytes data = text;
    // The text is translated into the display's set; a Unicode document holds the text as
    // PreparePattern encodes it, unfolded. Unicode only occurs with AsIs, so at most one of the
    // two conversions runs.
    if (isText) {
      if (display.translation != TranslationKind::AsIs) AnsiToSet(display.translation, data.data(), data.data(), data.size());
      if (display.unicodeChars) data = PreparePattern(text, false, true, display).bytes;
    }

    // Often a piece of the text with its case changed, else random characters.
    const int64_t m = pick(0, 19) == 0 ? pick(9, 70) : pick(1, 8);
    Bytes patternText;
    // Two rounds in three take a slice of the text, which is shorter than m when it reaches the
    // end.
    if (length > 0 && pick(0, 2) != 0) {
      const int64_t at = pick(0, length - 1);
      patternText.assign(text.begin() + at, text.begin() + std::min(length, at + m));
      for (uint8_t& c : patternText) {
        // One in four ASCII lowercase letters is turned into its uppercase form by subtracting
        // 0x20, so only folding can still match.
        if (pick(0, 3) == 0 && c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 0x20);
      }
    } else {
      for (int64_t k = 0; k < m; ++k) patternText.push_back(alphabet[pick(0, alphabet.size() - 1)]);
    }
    // The pattern starts as ANSI text; PreparePattern applies the case and display settings to it.
    const SearchPattern pattern = PreparePattern(patternText, ignoreCase, isText, display);

    const auto size = static_cast<int64_t>(data.size());
    // first may lie up to two bytes past the data, and last may be negative or past the end, to
    // cover clamping and empty ranges.
    const int64_t first = pick(0, 3) == 0 ? 0 : pick(0, size + 2);
    const int64_t last = pick(0, 3) == 0 ? size + pick(0, 5) : pick(-2, size + 2);
    ExpectAgrees(data, pattern, first, last, Describe(data, pattern, first, last));
  }
}

// Tables other than the identity and the case folding: many data bytes per
// pattern byte (more than the vector filter takes) and pattern bytes that no
// data byte maps to.
TEST(PatternSearch, RandomTablesAgreeWithTheByteByByteScan) {
  std::mt19937 rng(7);
  const auto pick = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
  for (int round = 0; round < 3000; ++round) {
    const int64_t values = pick(1, 6);
    SearchPattern pattern;
    // Every data byte maps to one of values outputs, so many data bytes share each pattern byte.
    for (int b = 0; b < 256; ++b) pattern.table[b] = static_cast<uint8_t>(pick(0, values - 1));
    // Data is mostly up to 300 bytes, one round in ten up to 4000.
    Bytes data(pick(0, 9) == 0 ? pick(0, 4000) : pick(0, 300));
    for (uint8_t& b : data) b = static_cast<uint8_t>(pick(0, 255));
    pattern.bytes.resize(pick(1, 10));
    for (uint8_t& b : pattern.bytes) b = static_cast<uint8_t>(pick(0, values));  // values itself never matches
    const auto size = static_cast<int64_t>(data.size());
    const int64_t first = pick(0, 2) == 0 ? 0 : pick(0, size + 1);
    const int64_t last = pick(0, 2) == 0 ? size : pick(-1, size + 1);
    ExpectAgrees(data, pattern, first, last, Describe(data, pattern, first, last));
  }
}

// Data made of the very bytes the filter checks, so that nearly every start
// passes it and the search must fall back to its linear scan.
TEST(PatternSearch, DataFullOfNearMatchesAgreesWithTheByteByByteScan) {
  struct Case {
    const char* name;
    std::string pattern;
    bool ignoreCase;
    int64_t matchAt;  // where the data holds a real match, or -1
  };
  const Case cases[] = {
      {.name = "late mismatch", .pattern = std::string(60, 'a') + "b" + std::string(60, 'a'), .ignoreCase = false,
       .matchAt = 250000},
      {.name = "late mismatch, folded", .pattern = std::string(60, 'a') + "b" + std::string(60, 'a'),
       .ignoreCase = true, .matchAt = 123457},
      {.name = "no match", .pattern = std::string(40, 'a') + "b" + std::string(9, 'a'), .ignoreCase = false,
       .matchAt = -1},
      {.name = "one byte", .pattern = "a", .ignoreCase = true, .matchAt = -1},
  };
  for (const Case& c : cases) {
    // Folded cases fill with 'A', so the lowercase pattern only meets the data through folding.
    Bytes data(300000, c.ignoreCase ? 'A' : 'a');
    // Plants the whole pattern so one true match sits among the near matches.
    if (c.matchAt >= 0) std::copy(c.pattern.begin(), c.pattern.end(), data.begin() + c.matchAt);
    const SearchPattern pattern = Text(c.pattern, c.ignoreCase);
    const auto size = static_cast<int64_t>(data.size());
    ExpectAgrees(data, pattern, 0, size - 1, c.name);
    // An inner range that starts past the data's first byte and ends before its last.
    ExpectAgrees(data, pattern, 1001, size - 7, c.name);
  }
}

TEST(PatternSearch, FindBackwardTakesTheLastMatchStartingByLastStart) {
  const Bytes data = Ansi("ABABABAB");
  const MemoryBytes bytes(data);
  const PatternSearch search(bytes);
  // With last 7 the scan starts at 4, the last start where "ABAB" fits.
  EXPECT_EQ(search.FindBackward(Text("ABAB"), 0, 7).position, 4);  // 6 would run past the data
  EXPECT_EQ(search.FindBackward(Text("ABAB"), 0, 3).position, 2);  // overlapping matches count
  // The one start allowed, 3, holds 'B', so nothing is found.
  EXPECT_EQ(search.FindBackward(Text("ABAB"), 3, 3).position, -1);
  // A negative first counts as 0.
  EXPECT_EQ(search.FindBackward(Text("ABAB"), -4, 1).position, 0);
  EXPECT_EQ(search.FindBackward(Text(""), 0, 7).position, -1);
}

TEST(PatternSearch, FindAllTakesNonOverlappingMatchesAndNeverSearchesAMatchAgain) {
  const Bytes zeros(2, 0);
  const MemoryBytes zeroBytes(zeros);
  const PatternSearch search(zeroBytes);
  const SearchPattern zero = PreparePattern(Bytes{0}, false, false, {});
  // A match at the last allowed position is still found right after the one before it.
  EXPECT_EQ(search.FindAll(zero, 0, 1).positions, (std::vector<int64_t>{0, 1}));

  const Bytes data = Ansi("ABABABAB");
  const MemoryBytes bytes(data);
  const PatternSearch abab(bytes);
  EXPECT_EQ(abab.FindAll(Text("ABA"), 0, 7).positions, (std::vector<int64_t>{0, 4}));
  // From 1, "ABA" is found at 2; the next search starts at 5, where "BAB" cannot match.
  EXPECT_EQ(abab.FindAll(Text("ABA"), 1, 7).positions, (std::vector<int64_t>{2}));
}

// Records each reported percent and, on the cancelAt_-th report, asks for cancellation; with
// cancelAt_ 0 no report cancels.
class PatternSearchProgress : public ::testing::Test {
 protected:
  // 12 MiB of zeros with a one at the end: three progress stretches.
  PatternSearchProgress() : data_(int64_t{12} << 20, 0), bytes_(data_), search_(bytes_) {
    // The only byte the one-byte pattern of value 1 can match.
    data_.back() = 1;
    search_.SetProgress(
        [this](ProgressKind kind, const std::string& name, int percent, bool& cancel) {
          EXPECT_EQ(kind, ProgressKind::Find);
          EXPECT_EQ(name, "doc.bin");
          percents_.push_back(percent);
          // The flag is set afresh on each report, so only the chosen report cancels.
          cancel = static_cast<int>(percents_.size()) == cancelAt_;
        },
        "doc.bin");
  }

  Bytes data_;
  MemoryBytes bytes_;
  PatternSearch search_;
  std::vector<int> percents_;
  int cancelAt_ = 0;  // the report that cancels, counted from 1
  SearchPattern one_ = PreparePattern(Bytes{1}, false, false, {});
};

TEST_F(PatternSearchProgress, ReportsEachStretchOfTheSearchedRange) {
  // A last far past the data is clamped to its end.
  const SearchResult result = search_.Find(one_, int64_t{1} << 40, 0);
  EXPECT_EQ(result.position, static_cast<int64_t>(data_.size()) - 1);
  // One report at the start of each 4 MiB stretch: 0, 4 of 12 is 33, 8 of 12 is 67.
  EXPECT_EQ(percents_, (std::vector<int>{0, 33, 67}));

  percents_.clear();
  EXPECT_EQ(search_.FindBackward(one_, 0, int64_t{1} << 40).position, static_cast<int64_t>(data_.size()) - 1);
  // Searching backward from the end finds the one at once, after a single report of 0.
  EXPECT_EQ(percents_, std::vector<int>{0});
}

TEST_F(PatternSearchProgress, CancelStopsTheSearchWhichFindsNothing) {
  const int64_t last = static_cast<int64_t>(data_.size()) - 1;
  // Cancels on the second report, so the search stops inside the second stretch.
  cancelAt_ = 2;
  // A cancelled search throws rather than returning a position.
  EXPECT_THROW(search_.Find(one_, last, 0), engine::EOperationCancelled);
  // No report comes after the one that cancelled.
  EXPECT_EQ(percents_.size(), 2u);

  percents_.clear();
  // Value 2 never occurs, so the backward search must scan on until it is cancelled.
  EXPECT_THROW(search_.FindBackward(PreparePattern(Bytes{2}, false, false, {}), 0, last), engine::EOperationCancelled);

  percents_.clear();
  std::vector<int64_t> seen;
  // Every byte but the last matches value 0, and the walk is still cancelled partway.
  EXPECT_THROW(search_.ForEachMatch(PreparePattern(Bytes{0}, false, false, {}), 0, last,
                                    [&](int64_t p) { seen.push_back(p); }),
               engine::EOperationCancelled);
  EXPECT_EQ(percents_.size(), 2u);
}

// Pieces large enough to be searched in place: matches that straddle their
// seams, or lie just before or after one, are all found, once each.
TEST(PatternSearch, FindsMatchesAcrossLargeStoredPieces) {
  // Three bytes over 1 MiB, so seams fall off round offsets.
  const size_t piece = (size_t{1} << 20) + 3;
  Bytes data(3 * piece + 100, 'x');
  const std::string marker = "MARKER";
  std::vector<int64_t> planted;
  // At each seam one marker ends before it, one straddles it, and one starts after it; planted
  // stays in ascending order.
  for (size_t seam = piece; seam < data.size(); seam += piece) {
    for (const int64_t at : {static_cast<int64_t>(seam) - 10, static_cast<int64_t>(seam) - 3, static_cast<int64_t>(seam) + 7}) {
      std::copy(marker.begin(), marker.end(), data.begin() + at);
      planted.push_back(at);
    }
  }
  const ChunkedBytes pieces(data, {piece});
  const PatternSearch search(pieces);
  const SearchPattern pattern = Text(marker);
  const auto last = static_cast<int64_t>(data.size()) - 1;
  // Every marker is found exactly once, in order, including those across seams.
  EXPECT_EQ(search.FindAll(pattern, 0, last).positions, planted);
  EXPECT_EQ(search.FindBackward(pattern, 0, last).position, planted.back());
  // Starting just past the first marker finds the second.
  EXPECT_EQ(search.Find(pattern, last, planted[0] + 1).position, planted[1]);
}
