/*
 * Tests the text helpers behind search patterns: hex text parsing, ANSI (1252) lower-casing
 * checked against the C.UTF-8 locale, and UTF-8 to ANSI conversion. It also tests PreparePattern,
 * which turns ANSI bytes into search bytes and a folding table. The result depends on ignore case,
 * on text or hex input, and on the display's translation and unicode settings.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <string>
#include <vector>

#include "engine/core/AnsiText.h"
#include "engine/core/HexText.h"
#include "engine/core/SearchPattern.h"
#include "engine/core/Translation.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Ansi(std::string_view text) { return {text.begin(), text.end()}; }

// Returns only the pattern bytes of the prepared result; the table is checked in its own test.
Bytes Prepare(std::string_view text, bool ignoreCase, bool isText, DisplaySettings display = {}) {
  const Bytes ansi = Ansi(text);
  return PreparePattern(ansi, ignoreCase, isText, display).bytes;
}

}  // namespace

TEST(HexTextToBytes, PairsDigitsAndSkipsEverythingElse) {
  struct Case {
    std::string_view text;
    bool swap;
    Bytes bytes;
  };
  // Non-hex characters are skipped and digits pair up in order, with a last unpaired digit
  // dropped; with swap each pair's digits trade places, so 12 3f 4 gives 21, F3.
  const Case cases[] = {
      {.text = "1 2 3", .swap = false, .bytes = {0x12}},
      {.text = "12 34 ab", .swap = false, .bytes = {0x12, 0x34, 0xAB}},
      {.text = "1234AB", .swap = false, .bytes = {0x12, 0x34, 0xAB}},
      {.text = "1-2,3x4\tAb", .swap = false, .bytes = {0x12, 0x34, 0xAB}},
      {.text = "0x1F", .swap = false, .bytes = {0x01}},  // x is skipped: 0, 1 pair up, F is dropped
      {.text = "g h", .swap = false, .bytes = {}},
      {.text = "", .swap = false, .bytes = {}},
      {.text = "12 3f 4", .swap = true, .bytes = {0x21, 0xF3}},
  };
  for (const Case& c : cases) EXPECT_EQ(HexTextToBytes(c.text, c.swap), c.bytes) << c.text;
}

TEST(AnsiText, LowerCaseFollowsUnicodeWithin1252) {
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  // Without that locale there is nothing to compare against, so the test is skipped rather than
  // failed.
  if (utf8 == nullptr) GTEST_SKIP() << "no C.UTF-8 locale to compare with";
  int changed = 0;
  for (int b = 0; b < 256; ++b) {
    // The expected lower case goes from the byte to Unicode, is lowered by the locale, and comes
    // back to 1252; when the lowered character has no 1252 byte, the byte stays.
    const auto lowered = static_cast<char32_t>(towlower_l(AnsiToUnicode(static_cast<uint8_t>(b)), utf8));
    const uint8_t expected = UnicodeToAnsi(lowered).value_or(static_cast<uint8_t>(b));
    EXPECT_EQ(AnsiLower(static_cast<uint8_t>(b)), expected) << "byte " << b;
    changed += expected != b;
  }
  freelocale(utf8);
  // The count of changed bytes is pinned as well.
  EXPECT_EQ(changed, 26 + 30 + 4);
  EXPECT_EQ(AnsiLower(0xD7), 0xD7);  // multiplication sign
  EXPECT_EQ(AnsiLower(0x9F), 0xFF);  // Y with diaeresis
  EXPECT_EQ(AnsiLower(0xDF), 0xDF);  // sharp s has no capital in 1252
}

// A valid character outside 1252 becomes one '?' however many bytes it takes, while each byte of a
// malformed, overlong or surrogate sequence becomes its own '?'.
TEST(AnsiText, Utf8TextBecomesAnsiWithQuestionMarksForTheRest) {
  EXPECT_EQ(Utf8ToAnsi("Hello"), Ansi("Hello"));
  EXPECT_EQ(Utf8ToAnsi("\xC3\xA9\xE2\x82\xAC\xC5\xA0"), (Bytes{0xE9, 0x80, 0x8A}));  // e acute, euro, S caron
  EXPECT_EQ(Utf8ToAnsi("a\xE4\xB8\xAD" "b"), Ansi("a?b"));                          // a CJK character
  EXPECT_EQ(Utf8ToAnsi("\xF0\x9F\x98\x80"), Ansi("?"));                              // beyond the BMP: one '?'
  EXPECT_EQ(Utf8ToAnsi("\xFF" "a\xC3"), Ansi("?a?"));                                // malformed bytes
  EXPECT_EQ(Utf8ToAnsi("\xC0\xA0"), Ansi("??"));                                     // overlong space
  EXPECT_EQ(Utf8ToAnsi("\xED\xA0\x80"), Ansi("???"));                                // an encoded surrogate
}

TEST(PreparePattern, FollowsCaseTranslationAndUnicodeSettings) {
  using K = TranslationKind;
  struct Case {
    const char* name;
    std::string_view text;
    bool ignoreCase;
    bool isText;
    DisplaySettings display;
    Bytes bytes;
  };
  // Text is lower-cased in ANSI before it is translated, so EBCDIC folded yields the EBCDIC byte
  // of a. Unicode output puts each ANSI character's code unit in the chosen byte order. Hex input
  // is folded but never translated or widened.
  const Case cases[] = {
      {.name = "plain", .text = "AbC", .ignoreCase = false, .isText = true, .display = {}, .bytes = Ansi("AbC")},
      {.name = "lower-cased", .text = "HeLLo\xC9", .ignoreCase = true, .isText = true, .display = {},
       .bytes = Ansi("hello\xE9")},
      // Hex bytes fold too: 41 is taken for "A".
      {.name = "hex folded", .text = "\x41\xC0\x01", .ignoreCase = true, .isText = false, .display = {},
       .bytes = {0x61, 0xE0, 0x01}},
      {.name = "hex not translated", .text = "A", .ignoreCase = false, .isText = false,
       .display = {.translation = K::Ebcdic}, .bytes = {0x41}},
      {.name = "EBCDIC", .text = "A|", .ignoreCase = false, .isText = true, .display = {.translation = K::Ebcdic},
       .bytes = {0xC1, 0x20}},
      {.name = "EBCDIC folded", .text = "A", .ignoreCase = true, .isText = true,
       .display = {.translation = K::Ebcdic}, .bytes = {0x81}},
      {.name = "OEM", .text = "\xE9", .ignoreCase = false, .isText = true, .display = {.translation = K::Oem850},
       .bytes = {0x82}},
      {.name = "unicode", .text = "A\x80", .ignoreCase = false, .isText = true, .display = {.unicodeChars = true},
       .bytes = {0x41, 0x00, 0xAC, 0x20}},
      {.name = "unicode big endian", .text = "A\x80", .ignoreCase = false, .isText = true,
       .display = {.unicodeChars = true, .unicodeBigEndian = true}, .bytes = {0x00, 0x41, 0x20, 0xAC}},
      {.name = "unicode folded", .text = "A", .ignoreCase = true, .isText = true,
       .display = {.unicodeChars = true, .unicodeBigEndian = true}, .bytes = {0x00, 0x61}},
      {.name = "hex in unicode mode", .text = "A", .ignoreCase = false, .isText = false,
       .display = {.unicodeChars = true}, .bytes = {0x41}},
      {.name = "empty", .text = "", .ignoreCase = true, .isText = true, .display = {.unicodeChars = true}, .bytes = {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Prepare(c.text, c.ignoreCase, c.isText, c.display), c.bytes) << c.name;
}

TEST(PreparePattern, TableFoldsThroughAnsiOnlyWhenIgnoringCase) {
  const Bytes text = Ansi("x");
  // Without ignore case the table is the identity, whatever the translation.
  EXPECT_EQ(PreparePattern(text, false, true, {.translation = TranslationKind::Ebcdic}).table, IdentityTable());

  // With ignore case each byte goes from the set to ANSI, is lowered, and comes back, so bytes
  // without case, such as the space, map to themselves.
  const ByteTable ebcdic = PreparePattern(text, true, true, {.translation = TranslationKind::Ebcdic}).table;
  EXPECT_EQ(ebcdic[0xC1], 0x81);  // EBCDIC A -> a
  EXPECT_EQ(ebcdic[0x81], 0x81);
  EXPECT_EQ(ebcdic[0x41], 0xE1);  // A acute (ANSI C1) -> a acute (ANSI E1)
  EXPECT_EQ(ebcdic[0x40], 0x40);  // the space
  // For AsIs the table is plain ANSI lowering, upper half included.
  EXPECT_EQ(FoldingTable(TranslationKind::AsIs)['A'], 'a');
  EXPECT_EQ(FoldingTable(TranslationKind::AsIs)[0x8A], 0x9A);
}
