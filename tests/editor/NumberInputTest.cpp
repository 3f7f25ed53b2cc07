/*
 * Checks the editor's number parsers and its list of recent texts. Each row of one table is fed to
 * both ParseAddress and ParseStartOffset; their expected results differ only for a trailing h.
 * ParseInteger is checked on its own for its 32-bit range and its sign rule. The history test adds
 * twelve texts, then repeats one and adds an empty one, and checks the order and the capacity.
 */
#include <gtest/gtest.h>

#include <optional>

#include "editor/core/NumberInput.h"
#include "editor/core/TextHistory.h"

using editor::ParseAddress;
using editor::ParseInteger;
using editor::ParseStartOffset;

namespace {

// One row of the table: the input, and what each parser must return; an empty optional means the
// text is rejected.
struct Case {
  const char* text;
  std::optional<int64_t> address;
  std::optional<int64_t> startOffset;
};

}  // namespace

TEST(NumberInput, AddressAndStartOffsetSyntax) {
  // A named empty optional lets rejected rows read as none in the table.
  const std::optional<int64_t> none;
  // Trailing h, as in 10h = 16, is taken only as an address. Leading spaces pass and trailing ones
  // fail. In 64 bits, 9223372036854775807 passes and one more fails; sixteen hex F digits wrap to
  // -1, and seventeen hex digits fail.
  const Case cases[] = {
      {.text = "0x10", .address = 16, .startOffset = 16},
      {.text = "$10", .address = 16, .startOffset = 16},
      {.text = "16", .address = 16, .startOffset = 16},
      {.text = "10h", .address = 16, .startOffset = none},
      {.text = "0FFH", .address = 255, .startOffset = none},
      {.text = "h", .address = none, .startOffset = none},
      {.text = "0x10h", .address = none, .startOffset = none},
      {.text = "x1F", .address = 31, .startOffset = 31},
      {.text = "X1f", .address = 31, .startOffset = 31},
      {.text = "1x10", .address = none, .startOffset = none},
      {.text = "  0x20", .address = 32, .startOffset = 32},
      {.text = "0X1f", .address = 31, .startOffset = 31},
      {.text = "-5", .address = -5, .startOffset = -5},
      {.text = "  +7", .address = 7, .startOffset = 7},
      {.text = "7 ", .address = none, .startOffset = none},
      {.text = "", .address = none, .startOffset = none},
      {.text = "-", .address = none, .startOffset = none},
      {.text = "0x", .address = none, .startOffset = none},
      {.text = "2147483647", .address = 2147483647, .startOffset = 2147483647},
      {.text = "2147483648", .address = 2147483648, .startOffset = 2147483648},
      {.text = "$FFFFFFFF", .address = 0xFFFFFFFF, .startOffset = 0xFFFFFFFF},
      {.text = "0x140000000", .address = 0x140000000, .startOffset = 0x140000000},
      {.text = "140000000h", .address = 0x140000000, .startOffset = none},
      {.text = "9223372036854775807", .address = INT64_MAX, .startOffset = INT64_MAX},
      {.text = "9223372036854775808", .address = none, .startOffset = none},
      {.text = "-9223372036854775808", .address = INT64_MIN, .startOffset = INT64_MIN},
      {.text = "99999999999999999999", .address = none, .startOffset = none},
      {.text = "$FFFFFFFFFFFFFFFF", .address = -1, .startOffset = -1},
      {.text = "$10000000000000000", .address = none, .startOffset = none},
      {.text = "-$10", .address = -16, .startOffset = -16},
      {.text = "abc", .address = none, .startOffset = none},
  };
  for (const Case& c : cases) {
    // The quoted text names the failing row, which the loop would not show otherwise.
    EXPECT_EQ(ParseAddress(c.text), c.address) << '"' << c.text << '"';
    EXPECT_EQ(ParseStartOffset(c.text), c.startOffset) << '"' << c.text << '"';
  }
  EXPECT_EQ(ParseInteger("0x10"), std::nullopt) << "only the start offset takes 0x after a sign";
}

TEST(NumberInput, PlainIntegersStay32Bit) {
  // ParseInteger stays within int32_t. Decimal 2147483648 fails, but $FFFFFFFF wraps to -1, so
  // -$FFFFFFFF gives 1; nine hex digits fail.
  const struct {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {.text = "2147483647", .value = 2147483647}, {.text = "2147483648", .value = std::nullopt},
      {.text = "-2147483648", .value = INT32_MIN}, {.text = "$FFFFFFFF", .value = -1},
      {.text = "-$FFFFFFFF", .value = 1},          {.text = "$100000000", .value = std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextHistory, KeepsTheLastTenDistinctTextsNewestFirst) {
  editor::TextHistory history;
  for (int i = 0; i < 12; ++i) history.Add("t" + std::to_string(i));
  // Twelve adds leave t2 to t11 with t11 first. Re-adding t5 moves it to the front without taking
  // a new place, so t2 stays last. The empty text changes nothing.
  history.Add("t5");
  history.Add("");
  ASSERT_EQ(history.Entries().size(), 10u);
  EXPECT_EQ(history.Entries()[0], "t5");
  EXPECT_EQ(history.Entries()[1], "t11");
  EXPECT_EQ(history.Entries().back(), "t2") << "moving t5 to the front frees no place";
}
