/*
 * Checks NumberConverter only through its setters, Convert, Result, Value and ErrorMessage, and so
 * pins down its state between calls. Setters group into cycles marked by set-flags, and errors
 * pile up as messages, each ending in a carriage return, until a success, a read of the messages
 * or an overflow ends the cycle. Result can be read without Convert and gives the same text each
 * time. Values are read as signed 64-bit numbers, and a negative one is printed as its 64-bit
 * two's complement.
 */
#include "calc/core/NumberConverter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using calc::NumberConverter;

// Folds failures into the compared string as "error: " plus the messages, so a wrong case shows
// why it failed.
std::string Converted(int from, int to, const std::string& value) {
  NumberConverter conv;
  conv.SetConvertFrom(from);
  conv.SetConvertTo(to);
  conv.SetValue(value);
  return conv.Convert() ? conv.Result() : "error: " + conv.ErrorMessage();
}

TEST(NumberConverter, Conversions) {
  struct Case {
    int from, to;
    const char* value;
    const char* result;
  } cases[] = {
      {.from = 10, .to = 2, .value = "255", .result = "11111111"},
      {.from = 16, .to = 10, .value = "ff", .result = "255"},
      {.from = 36, .to = 10, .value = "Z", .result = "35"},
      {.from = 10, .to = 36, .value = "35", .result = "Z"},
      {.from = 10, .to = 2, .value = "0", .result = "0"},
      {.from = 10, .to = 16, .value = "00000000000000000000000000", .result = "0"},
      {.from = 2, .to = 10, .value = "1010", .result = "10"},
      {.from = 10, .to = 16, .value = "9223372036854775807", .result = "7FFFFFFFFFFFFFFF"},
      {.from = 10,
       .to = 2,
       .value = "9223372036854775807",
       .result = "111111111111111111111111111111111111111111111111111111111111111"},
      {.from = 36, .to = 10, .value = "1Y2P0IJ32E8E7", .result = "9223372036854775807"},
      // Negative decimal text gives the 64-bit two's complement.
      {.from = 10, .to = 16, .value = "-1", .result = "FFFFFFFFFFFFFFFF"},
      {.from = 10,
       .to = 2,
       .value = "-2",
       .result = "1111111111111111111111111111111111111111111111111111111111111110"},
      {.from = 10, .to = 16, .value = "-9223372036854775808", .result = "8000000000000000"},
      {.from = 10, .to = 10, .value = "-5", .result = "18446744073709551611"},
  };
  // Streaming the value names the failing case. Example: -2 from base 10 to base 2 is 2^64 - 2,
  // which is 63 ones followed by a zero, and "1Y2P0IJ32E8E7" in base 36 is 2^63 - 1, the largest
  // value accepted.
  for (const auto& c : cases) EXPECT_EQ(Converted(c.from, c.to, c.value), c.result) << c.value;
}

TEST(NumberConverter, SuccessMessageAndValueStoredUpperCase) {
  NumberConverter conv;
  conv.SetConvertFrom(16);
  conv.SetConvertTo(10);
  conv.SetValue("ff");
  EXPECT_EQ(conv.Value(), "FF");
  EXPECT_TRUE(conv.Convert());
  EXPECT_EQ(conv.Result(), "255");
  EXPECT_EQ(conv.ErrorMessage(), "Sucess!");
}

// A bad digit echoes the whole value with its base: '.', a leading blank, a trailing or lone '-',
// ':' (the character after '9' in ASCII) and non-ASCII bytes are all refused. 36^13 already
// exceeds 2^63, so thirteen Z digits overflow.
TEST(NumberConverter, ErrorMessages) {
  struct Case {
    int from, to;
    const char* value;
    const char* message;
  } cases[] = {
      {.from = 2, .to = 10, .value = "102", .message = "102 Not a Real Value of 2. Numerical System!\r"},
      {.from = 10,
       .to = 99,
       .value = "5",
       .message = "Output Numerical System Number Error!\rOutput Numerical System Not Defined!!\r"},
      // The bad base is the first input, so the next setter starts a new cycle and drops error 1.
      {.from = 1, .to = 10, .value = "5", .message = "Input Numerical System Not Defined!\r"},
      {.from = 10, .to = 2, .value = "", .message = "Input Value Error!\rInput Value for Conversion Not Defined!\r"},
      {.from = 10, .to = 2, .value = "9223372036854775808", .message = "Integer Overflow! Input Value Too Large!\r"},
      {.from = 10, .to = 2, .value = "-9223372036854775809", .message = "Integer Overflow! Input Value Too Large!\r"},
      {.from = 36, .to = 10, .value = "ZZZZZZZZZZZZZ", .message = "Integer Overflow! Input Value Too Large!\r"},
      {.from = 10, .to = 2, .value = "1.5", .message = "1.5 Not a Real Value of 10. Numerical System!\r"},
      {.from = 10, .to = 2, .value = " 5", .message = " 5 Not a Real Value of 10. Numerical System!\r"},
      {.from = 10, .to = 2, .value = "5-", .message = "5- Not a Real Value of 10. Numerical System!\r"},
      {.from = 10, .to = 2, .value = "-", .message = "- Not a Real Value of 10. Numerical System!\r"},
      {.from = 16, .to = 2, .value = "1:", .message = "1: Not a Real Value of 16. Numerical System!\r"},
      {.from = 16, .to = 2, .value = "\xC3\xA9", .message = "\xC3\xA9 Not a Real Value of 16. Numerical System!\r"},
  };
  for (const auto& c : cases) {
    NumberConverter conv;
    conv.SetConvertFrom(c.from);
    conv.SetConvertTo(c.to);
    conv.SetValue(c.value);
    EXPECT_FALSE(conv.Convert()) << c.value;
    // A failed conversion gives an empty result.
    EXPECT_EQ(conv.Result(), "") << c.value;
    EXPECT_EQ(conv.ErrorMessage(), c.message) << c.value;
  }
}

// A fresh converter reports all three inputs as missing; after SetValue alone, only the two bases
// are.
TEST(NumberConverter, FreshConverterAndPartialInputs) {
  NumberConverter fresh;
  EXPECT_EQ(fresh.Result(), "");
  EXPECT_EQ(fresh.ErrorMessage(),
            "Input Value for Conversion Not Defined!\rOutput Numerical System Not Defined!!\r"
            "Input Numerical System Not Defined!\r");

  NumberConverter onlyValue;
  onlyValue.SetValue("5");
  EXPECT_EQ(onlyValue.Result(), "");
  EXPECT_EQ(onlyValue.ErrorMessage(), "Output Numerical System Not Defined!!\rInput Numerical System Not Defined!\r");
}

TEST(NumberConverter, FirstSetterOfANewCycleDiscardsOldErrors) {
  NumberConverter conv;
  conv.SetConvertFrom(1);   // error 1, no set-flag on
  conv.SetConvertFrom(10);  // still no flag on: a new cycle drops error 1
  conv.SetConvertTo(2);
  conv.SetValue("6");
  // 6 in binary is 110, so the first, rejected base left no error behind.
  EXPECT_TRUE(conv.Convert());
  EXPECT_EQ(conv.Result(), "110");
}

// A value longer than 28 characters is refused and the previous value stays, but the refusal is
// kept as an error, so Convert fails although "3" would convert.
TEST(NumberConverter, TooLongValueKeepsThePreviousOne) {
  NumberConverter conv;
  conv.SetConvertFrom(10);
  conv.SetConvertTo(2);
  conv.SetValue("3");
  conv.SetValue(std::string(29, '1'));
  EXPECT_EQ(conv.Value(), "3");
  EXPECT_FALSE(conv.Convert());
  EXPECT_EQ(conv.ErrorMessage(), "Input Value Error!\r");
  conv.SetValue(std::string(28, '0'));  // 28 characters are allowed
  EXPECT_EQ(conv.Value(), std::string(28, '0'));
}

TEST(NumberConverter, FailedConversionStaysFailedUntilMessageRead) {
  NumberConverter conv;
  conv.SetConvertFrom(2);
  conv.SetConvertTo(10);
  conv.SetValue("2");
  // 2 is no binary digit, so this conversion fails while the set-flags stay on.
  EXPECT_FALSE(conv.Convert());
  // Same inputs, now valid: the set-flags stayed on, so the errors stay pending.
  conv.SetConvertFrom(10);
  conv.SetConvertTo(2);
  conv.SetValue("2");
  // The errors from the failed cycle are still pending, so valid inputs are not enough.
  EXPECT_FALSE(conv.Convert());
  EXPECT_EQ(conv.Result(), "");
  EXPECT_NE(conv.ErrorMessage(), "Sucess!");
  // After the messages are read, setting only the value works: the bases set above still count,
  // and 2 in binary is 10.
  conv.SetValue("2");
  EXPECT_TRUE(conv.Convert());
  EXPECT_EQ(conv.Result(), "10");
}

// Found by fuzzing: once the messages of a failure are read, the cached
// empty result must not count as a success.
TEST(NumberConverter, ReadMessagesDoNotTurnAFailureIntoSuccess) {
  NumberConverter conv;
  // Both bases are missing here, and reading the messages must not turn the next Convert into a
  // success.
  conv.SetValue("12");
  EXPECT_FALSE(conv.Convert());
  EXPECT_NE(conv.ErrorMessage(), "Sucess!");
  EXPECT_FALSE(conv.Convert());
  EXPECT_EQ(conv.Result(), "");
}

TEST(NumberConverter, CachedResultAndOverflowEndsTheCycle) {
  NumberConverter conv;
  conv.SetConvertFrom(10);
  conv.SetConvertTo(16);
  conv.SetValue("255");
  // Result converts by itself when nothing is pending: 255 is FF in hex, and Convert afterwards
  // still reports success.
  EXPECT_EQ(conv.Result(), "FF");
  EXPECT_EQ(conv.Result(), "FF");  // no new conversion, same text
  EXPECT_TRUE(conv.Convert());

  conv.SetValue("99999999999999999999");  // new cycle: only the value is set
  // The value would overflow, but the new cycle holds only the value, so just the missing bases
  // are reported.
  EXPECT_FALSE(conv.Convert());
  EXPECT_EQ(conv.ErrorMessage(), "Output Numerical System Not Defined!!\rInput Numerical System Not Defined!\r");

  conv.SetConvertFrom(10);
  conv.SetConvertTo(16);
  conv.SetValue("99999999999999999999");
  EXPECT_FALSE(conv.Convert());  // error 8 ends the cycle
  conv.SetConvertFrom(10);       // so this setter starts a new one and drops it
  conv.SetConvertTo(16);
  conv.SetValue("16");
  EXPECT_TRUE(conv.Convert());
  // 16 in hex is 10.
  EXPECT_EQ(conv.Result(), "10");
}

}  // namespace
