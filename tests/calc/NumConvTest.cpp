/*
 * Checks TNumConv through its public calls only: each test sets the input base, the output base
 * and the value, then reads Convert, Result and ErrorMessage. The expected texts show the state
 * the class keeps between calls: set-flags that group setters into a cycle, errors that pile up
 * until their messages are read, and a result that can be read more than once. Negative decimal
 * input comes out as its 64-bit two's complement, and values must lie in the signed 64-bit range.
 */
#include "core/NumConv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using calc::TNumConv;

// Returns the result on success, otherwise "error: " and the messages, so a failed case shows the
// messages in the EXPECT_EQ output.
std::string Converted(int from, int to, const std::string& value) {
  TNumConv conv;
  conv.SetConvertFrom(from);
  conv.SetConvertTo(to);
  conv.SetValue(value);
  return conv.Convert() ? conv.Result() : "error: " + conv.ErrorMessage();
}

TEST(NumConv, Conversions) {
  struct Case {
    int from, to;
    const char* value;
    const char* result;
  } cases[] = {
      {10, 2, "255", "11111111"},
      {16, 10, "ff", "255"},
      {36, 10, "Z", "35"},
      {10, 36, "35", "Z"},
      {10, 2, "0", "0"},
      {10, 16, "00000000000000000000000000", "0"},
      {2, 10, "1010", "10"},
      {10, 16, "9223372036854775807", "7FFFFFFFFFFFFFFF"},
      {10, 2, "9223372036854775807", "111111111111111111111111111111111111111111111111111111111111111"},
      {36, 10, "1Y2P0IJ32E8E7", "9223372036854775807"},
      // Negative decimal text gives the 64-bit two's complement.
      {10, 16, "-1", "FFFFFFFFFFFFFFFF"},
      {10, 2, "-2", "1111111111111111111111111111111111111111111111111111111111111110"},
      {10, 16, "-9223372036854775808", "8000000000000000"},
      {10, 10, "-5", "18446744073709551611"},
  };
  // Streaming the value names the failing case. Example: -5 from base 10 to base 10 gives 2^64 - 5
  // = 18446744073709551611, and 9223372036854775807 (2^63 - 1) is the largest value accepted.
  for (const auto& c : cases) EXPECT_EQ(Converted(c.from, c.to, c.value), c.result) << c.value;
}

TEST(NumConv, SuccessMessageAndValueStoredUpperCase) {
  TNumConv conv;
  conv.SetConvertFrom(16);
  conv.SetConvertTo(10);
  conv.SetValue("ff");
  EXPECT_EQ(conv.Value(), "FF");
  EXPECT_TRUE(conv.Convert());
  EXPECT_EQ(conv.Result(), "255");
  EXPECT_EQ(conv.ErrorMessage(), "Sucess!");
}

// Every message ends in a carriage return, and a bad digit echoes the whole value with its base.
// ':' follows '9' in ASCII and is still no hex digit, the two non-ASCII bytes are echoed
// unchanged, and 9223372036854775808 and -9223372036854775809 lie one step past each end of the
// signed 64-bit range.
TEST(NumConv, ErrorMessages) {
  struct Case {
    int from, to;
    const char* value;
    const char* message;
  } cases[] = {
      {2, 10, "102", "102 Not a Real Value of 2. Numerical System!\r"},
      {10, 99, "5", "Output Numerical System Number Error!\rOutput Numerical System Not Defined!!\r"},
      // The bad base is the first input, so the next setter starts a new cycle and drops error 1.
      {1, 10, "5", "Input Numerical System Not Defined!\r"},
      {10, 2, "", "Input Value Error!\rInput Value for Conversion Not Defined!\r"},
      {10, 2, "9223372036854775808", "Integer Overflow! Input Value Too Large!\r"},
      {10, 2, "-9223372036854775809", "Integer Overflow! Input Value Too Large!\r"},
      {36, 10, "ZZZZZZZZZZZZZ", "Integer Overflow! Input Value Too Large!\r"},
      {10, 2, "1.5", "1.5 Not a Real Value of 10. Numerical System!\r"},
      {10, 2, " 5", " 5 Not a Real Value of 10. Numerical System!\r"},
      {10, 2, "5-", "5- Not a Real Value of 10. Numerical System!\r"},
      {10, 2, "-", "- Not a Real Value of 10. Numerical System!\r"},
      {16, 2, "1:", "1: Not a Real Value of 16. Numerical System!\r"},
      {16, 2, "\xC3\xA9", "\xC3\xA9 Not a Real Value of 16. Numerical System!\r"},
  };
  for (const auto& c : cases) {
    TNumConv conv;
    conv.SetConvertFrom(c.from);
    conv.SetConvertTo(c.to);
    conv.SetValue(c.value);
    EXPECT_FALSE(conv.Convert()) << c.value;
    // A failed conversion leaves no partial text behind.
    EXPECT_EQ(conv.Result(), "") << c.value;
    EXPECT_EQ(conv.ErrorMessage(), c.message) << c.value;
  }
}

// With no setter called, all three inputs are reported missing; after SetValue alone, only the two
// bases are.
TEST(NumConv, FreshConverterAndPartialInputs) {
  TNumConv fresh;
  EXPECT_EQ(fresh.Result(), "");
  EXPECT_EQ(fresh.ErrorMessage(),
            "Input Value for Conversion Not Defined!\rOutput Numerical System Not Defined!!\r"
            "Input Numerical System Not Defined!\r");

  TNumConv onlyValue;
  onlyValue.SetValue("5");
  EXPECT_EQ(onlyValue.Result(), "");
  EXPECT_EQ(onlyValue.ErrorMessage(), "Output Numerical System Not Defined!!\rInput Numerical System Not Defined!\r");
}

TEST(NumConv, FirstSetterOfANewCycleDiscardsOldErrors) {
  TNumConv conv;
  conv.SetConvertFrom(1);   // error 1, no set-flag on
  conv.SetConvertFrom(10);  // still no flag on: a new cycle drops error 1
  conv.SetConvertTo(2);
  conv.SetValue("6");
  // 6 in binary is 110, so the first, rejected base left no error behind.
  EXPECT_TRUE(conv.Convert());
  EXPECT_EQ(conv.Result(), "110");
}

// A value over 28 characters is refused: the earlier value stays, but its error is pending, so
// Convert fails even though "3" alone would convert.
TEST(NumConv, TooLongValueKeepsThePreviousOne) {
  TNumConv conv;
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

TEST(NumConv, FailedConversionStaysFailedUntilMessageRead) {
  TNumConv conv;
  conv.SetConvertFrom(2);
  conv.SetConvertTo(10);
  conv.SetValue("2");
  // 2 is no binary digit, so this fails and leaves the set-flags on.
  EXPECT_FALSE(conv.Convert());
  // Same inputs, now valid: the set-flags stayed on, so the errors stay pending.
  conv.SetConvertFrom(10);
  conv.SetConvertTo(2);
  conv.SetValue("2");
  EXPECT_FALSE(conv.Convert());
  EXPECT_EQ(conv.Result(), "");
  EXPECT_NE(conv.ErrorMessage(), "Sucess!");
  // Once the messages are read, setting the value again is enough: the bases from the calls above
  // still apply, and 2 in binary is 10.
  conv.SetValue("2");
  EXPECT_TRUE(conv.Convert());
  EXPECT_EQ(conv.Result(), "10");
}

// Found by fuzzing: once the messages of a failure are read, the cached
// empty result must not count as a success.
TEST(NumConv, ReadMessagesDoNotTurnAFailureIntoSuccess) {
  // Only the value is set, so both bases are missing.
  TNumConv conv;
  conv.SetValue("12");
  EXPECT_FALSE(conv.Convert());
  EXPECT_NE(conv.ErrorMessage(), "Sucess!");
  EXPECT_FALSE(conv.Convert());
  EXPECT_EQ(conv.Result(), "");
}

TEST(NumConv, CachedResultAndOverflowEndsTheCycle) {
  TNumConv conv;
  conv.SetConvertFrom(10);
  conv.SetConvertTo(16);
  conv.SetValue("255");
  // Result converts by itself when nothing is pending: 255 is FF in hex, with no Convert call
  // first.
  EXPECT_EQ(conv.Result(), "FF");
  EXPECT_EQ(conv.Result(), "FF");  // no new conversion, same text
  EXPECT_TRUE(conv.Convert());

  conv.SetValue("99999999999999999999");  // new cycle: only the value is set
  // The 20-digit value would overflow, yet only the missing bases are reported, because in the new
  // cycle the earlier bases no longer count.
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
