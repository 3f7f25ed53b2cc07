/*
 * Tests the engine's find and replace commands through EditorProbe: where FindNext and
 * FindPrevious resume after a match, and how patterns follow unicode display and unit size. It
 * also covers how ReplaceMatches behaves for one match or for all. Replace All is checked against
 * ReplaceOneByOne, a slow loop of single searches and selection edits, over random data. A
 * cancelled run must leave both the data and the undo history untouched.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/EngineErrors.h"
#include "engine/core/SearchCommands.h"
#include "tests/common/ErrorText.h"
#include "tests/engine/core/EditorProbe.h"

using engine::ReplaceMatches;
using engine::SearchData;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes Of(const std::string& text) { return {text.begin(), text.end()}; }
// Text marks the bytes as typed text; Raw marks them as not text, so the display's translation is
// not applied to them.
SearchData Text(const std::string& text, bool ignoreCase = false) {
  return {.bytes = Of(text), .ignoreCase = ignoreCase, .isText = true};
}
SearchData Raw(const Bytes& bytes) { return {.bytes = bytes, .ignoreCase = false, .isText = false}; }

// Replace All done the long way: one search and one replacement after the other.
void ReplaceOneByOne(EditorProbe& e, const SearchData& find, const SearchData& with) {
  // The prepared pattern can differ in length from find.bytes, for example in unicode display
  // where each character takes two bytes, so m is taken from it.
  const engine::SearchPattern pattern = engine::PrepareFor(e, find, engine::kSearchSizeMessage);
  const auto m = static_cast<int64_t>(pattern.bytes.size());
  for (int64_t start = 0;;) {
    // The search runs up to the last byte index; a negative position means no match is left.
    const int64_t q = engine::PatternSearch(static_cast<const engine::DocumentBuffer&>(e).Bytes()).Find(pattern, e.DataSize() - 1, start).position;
    if (q < 0) return;
    e.SetSelStart(q);
    // The selection end is inclusive: a 2-byte match at q = 3 selects bytes 3 to 4.
    e.SetSelEnd(q + m - 1);
    if (with.bytes.empty()) {
      e.DeleteSelection();
    } else {
      e.ReplaceSelection(with.bytes.data(), static_cast<int32_t>(with.bytes.size()), false);
    }
    // Resuming after the inserted bytes keeps replacement text from being searched again: in ABAB
    // with AB replaced by ABAB, the matches found are at 0 and then at 4, giving ABABABAB.
    start = q + static_cast<int64_t>(with.bytes.size());
  }
}

}  // namespace

TEST(FindCommands, FindNextMovesOnFromTheLastByteOfTheMatch) {
  EditorProbe e(Of("ABABABAB"));
  EXPECT_EQ(engine::FindNext(e, Text("ABAB")).position, 0);
  EXPECT_EQ(e.Selection().low, 0);
  EXPECT_EQ(e.Selection().high, 3);
  EXPECT_EQ(e.CaretPosition(), 3) << "the caret stands on the match's last byte";
  EXPECT_EQ(engine::FindNext(e, Text("ABAB")).position, 4) << "not the overlapping match at 2";
  EXPECT_EQ(engine::FindNext(e, Text("ABAB")).position, -1);

  EditorProbe one(Of("xxxxxAxxAx"));
  EXPECT_EQ(engine::FindNext(one, Text("A")).position, 5);
  EXPECT_EQ(one.SelCount(), 1);
  EXPECT_EQ(engine::FindNext(one, Text("A")).position, 8) << "a one-byte match is passed over";
  EXPECT_EQ(engine::FindPrevious(one, Text("A")).position, 5);
  EXPECT_EQ(engine::FindPrevious(one, Text("A")).position, -1);
  EXPECT_EQ(engine::FindPrevious(e, Text("AB")).position, 2) << "before the selected match at 4";
}

TEST(FindCommands, PatternsFollowTheDisplayAndTheUnit) {
  // Five big-endian two-byte units, each with a zero high byte; with ignoreCase each unit is
  // compared after its bytes are folded, and the match covers all ten bytes.
  EditorProbe e({0x00, 0x48, 0x00, 0x65, 0x00, 0x6C, 0x00, 0x6C, 0x00, 0x4F});
  e.SetUnicodeChars(true);
  e.SetUnicodeBigEndian(true);
  EXPECT_EQ(engine::FindNext(e, Text("hello", true)).position, 0) << "folded bytes of each unit";
  EXPECT_EQ(e.SelCount(), 10);

  EditorProbe units(Of("ABCD"));
  // With two-byte units a one-byte pattern is refused, and a two-byte search with a one-byte
  // replacement is refused with the replacement message; the data stays as it was.
  units.SetBytesPerUnit(2);
  EXPECT_EQ(testutil::ErrorOf<engine::ESearchRefused>([&] { engine::FindNext(units, Text("A")); }),
            engine::kSearchSizeMessage);
  EXPECT_EQ(testutil::ErrorOf<engine::ESearchRefused>(
                [&] { ReplaceMatches(units, Text("AB"), Text("x"), true); }),
            engine::kReplacementSizeMessage);
  EXPECT_EQ(units.Bytes(), Of("ABCD"));
}

TEST(ReplaceCommands, ReplaceAllIsOnePassAndOneStep) {
  struct Case {
    const char* name;
    Bytes data;
    SearchData find;
    SearchData with;
    Bytes after;
    int64_t count;
  };
  // The 00 case shows the same rule on raw bytes: two matches, each doubled, give four zeros
  // rather than an endless loop.
  const Case cases[] = {
      {.name = "grown text is not searched again", .data = Of("ABAB"), .find = Text("AB"), .with = Text("ABAB"),
       .after = Of("ABABABAB"), .count = 2},
      {.name = "00 to 00 00", .data = {0, 0}, .find = Raw({0}), .with = Raw({0, 0}), .after = {0, 0, 0, 0}, .count = 2},
      {.name = "removal", .data = Of("a--b--c"), .find = Text("--"), .with = Text(""), .after = Of("abc"), .count = 2},
      {.name = "ignore case", .data = Of("Xx-xX"), .find = Text("x", true), .with = Text("yy"),
       .after = Of("yyyy-yyyy"), .count = 4},
      {.name = "no match", .data = Of("abc"), .find = Text("z"), .with = Text("y"), .after = Of("abc"), .count = 0},
  };
  // Each case checks the count and the result and, when something changed, that a single Undo
  // restores the original, so Replace All makes one undo step.
  for (const Case& c : cases) {
    EditorProbe e(c.data);
    EXPECT_EQ(ReplaceMatches(e, c.find, c.with, true).count, c.count) << c.name;
    EXPECT_EQ(e.Bytes(), c.after) << c.name;
    if (c.count == 0) continue;
    e.Undo();
    EXPECT_EQ(e.Bytes(), c.data) << c.name << ": one undo restores everything";
  }
}

TEST(ReplaceCommands, ReplaceTakesTheFirstMatchFromTheCaret) {
  EditorProbe e(Of("ab-ab-ab"));
  // A caret on byte 1 lies inside the match at 0, so the first match from the caret is the one at
  // 3.
  e.Place(1);
  EXPECT_EQ(ReplaceMatches(e, Text("ab"), Text("X"), false).count, 1);
  EXPECT_EQ(e.Bytes(), Of("ab-X-ab"));
  EXPECT_EQ(e.UndoDescription(), "Replace");
  EXPECT_EQ(ReplaceMatches(e, Text("zz"), Text("X"), false).count, 0);
}

// With units of more than one byte a match need not start on a unit boundary;
// Replace changes exactly the match's bytes, as Replace All does.
TEST(ReplaceCommands, ReplaceChangesOnlyTheMatchOffTheUnitBoundary) {
  struct Case {
    const char* name;
    Bytes data;
    bool fixedSize = false;
    bool unicode = false;
    SearchData find;
    SearchData with;
    Bytes after;
  };
  const Case cases[] = {
      {.name = "units of 2", .data = Of("xABy"), .find = Text("AB"), .with = Text("CD"), .after = Of("xCDy")},
      {.name = "fixed size", .data = Of("xABy"), .fixedSize = true, .find = Text("AB"), .with = Text("CD"),
       .after = Of("xCDy")},
      {.name = "grows", .data = Of("xABy"), .find = Text("AB"), .with = Text("CDEF"), .after = Of("xCDEFy")},
      {.name = "unicode", .data = {0x00, 0x41, 0x00, 0x42}, .unicode = true, .find = Raw({0x41, 0x00}),
       .with = Raw({0x43, 0x00}), .after = {0x00, 0x43, 0x00, 0x42}},
  };
  for (const Case& c : cases) {
    for (const bool all : {false, true}) {
      EditorProbe e(c.data);
      // The unicode case gets its two-byte units from unicode display; the others set the unit
      // size directly. In each, the match starts at byte 1, inside a unit.
      if (c.unicode) {
        e.SetUnicodeChars(true);
      } else {
        e.SetBytesPerUnit(2);
      }
      e.SetNoSizeChange(c.fixedSize);
      EXPECT_EQ(ReplaceMatches(e, c.find, c.with, all).count, 1) << c.name << (all ? " (all)" : "");
      EXPECT_EQ(e.Bytes(), c.after) << c.name << (all ? " (all)" : "");
      e.Undo();
      EXPECT_EQ(e.Bytes(), c.data) << c.name << (all ? " (all)" : "");
    }
  }
}

// The one-pass Replace All gives what replacing match by match gives, also in
// a document whose size is fixed, for every length of replacement.
TEST(ReplaceCommands, ReplaceAllAgreesWithReplacingOneByOne) {
  // A fixed seed keeps the 400 rounds the same on every run.
  std::mt19937 random(7);
  auto bytes = [&](int n) {
    Bytes out(static_cast<size_t>(n));
    // Only three letters are used, so matches, including overlapping ones, are frequent.
    for (uint8_t& b : out) b = static_cast<uint8_t>('a' + random() % 3);
    return out;
  };
  for (int round = 0; round < 400; ++round) {
    const Bytes data = bytes(static_cast<int>(random() % 40));
    const SearchData find = Raw(bytes(1 + static_cast<int>(random() % 3)));
    const bool fixedSize = round % 2 == 1;
    // Fixed-size rounds use replacements of 1 to 5 bytes, the others 0 to 4.
    const SearchData with = Raw(bytes(static_cast<int>(random() % 5) + (fixedSize ? 1 : 0)));
    EditorProbe fast(data);
    EditorProbe slow(data);
    fast.SetNoSizeChange(fixedSize);
    slow.SetNoSizeChange(fixedSize);
    ReplaceMatches(fast, find, with, true);
    ReplaceOneByOne(slow, find, with);
    ASSERT_EQ(fast.Bytes(), slow.Bytes()) << "round " << round;
  }
}

TEST(ReplaceCommands, ACancelledReplaceAllChangesNothing) {
  // Ten MiB of matches keeps the job long enough to report progress above zero, where the callback
  // asks to cancel.
  Bytes data(10 << 20, 'a');
  EditorProbe e(data);
  EXPECT_THROW(ReplaceMatches(e, Text("a"), Text("bb"), true,
                              [](engine::ProgressKind, const std::string&, int percent, bool& cancel) {
                                cancel = percent > 0;
                              }),
               engine::EOperationCancelled);
  // After the cancellation neither the size nor the undo history has changed.
  EXPECT_EQ(e.DataSize(), 10 << 20);
  EXPECT_FALSE(e.CanUndo());
}
