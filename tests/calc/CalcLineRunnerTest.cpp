/*
 * Tests the calculator's line runner, its history line format and its button actions. The fixture
 * keeps one Calculator and one NumberConverter for each test, so variables set by one Run are
 * still there for the next. History lines are compared through MakeHistoryLine with plain integer
 * kinds, so a change in how kinds are numbered or encoded makes these tests fail.
 */
#include "calc/core/CalcButtons.h"
#include "calc/core/CalcHistory.h"
#include "calc/core/CalcLineRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Kinds by number: the numbers are what history lines store.
std::string MakeHistoryLine(int kind, const std::string& text) {
  // The cast lets the expected lines name kinds by the numbers that history lines store.
  return calc::MakeHistoryLine(static_cast<calc::LineKind>(kind), text);
}

std::vector<std::string> Lines(std::initializer_list<std::pair<int, std::string>> entries) {
  std::vector<std::string> out;
  for (const auto& [kind, text] : entries) out.push_back(MakeHistoryLine(kind, text));
  return out;
}

class CalcLineRunnerTest : public ::testing::Test {
 protected:
  // The decimal separator defaults to "." and is passed through to the runner, which uses it in
  // decimal results and listings.
  calc::LineOutcome Run(const std::string& text, const std::string& separator = ".") {
    return calc::RunCalculatorLine(calculator, converter, text, separator);
  }
  calc::Calculator calculator;
  calc::NumberConverter converter;
};

TEST_F(CalcLineRunnerTest, ResultLinesInBinaryHexAndDecimal) {
  // Each expected result is four lines: the entered text, then the value in binary, hexadecimal
  // and decimal; 2**10 is 10000000000, 400 and 1024.
  EXPECT_EQ(Run("2**10").lines, Lines({{4, "2**10"}, {7, "10000000000"}, {6, "400"}, {5, "1024"}}));
  EXPECT_EQ(Run("-1").lines,
            Lines({{4, "-1"}, {7, std::string(64, '1')}, {6, "FFFFFFFFFFFFFFFF"}, {5, "-1"}}));
  EXPECT_EQ(Run("0.5").lines, Lines({{4, "0.5"}, {7, "0"}, {6, "0"}, {5, "0.5"}}));
  EXPECT_EQ(Run("0.5", ",").lines.back(), MakeHistoryLine(5, "0,5"));
  // Results of 2^60 and more are widened, not cut.
  EXPECT_EQ(Run("2**63 - 1024").lines[1], MakeHistoryLine(7, std::string(53, '1') + std::string(10, '0')));
  EXPECT_FALSE(Run("1").clearCommandLine);
}

TEST_F(CalcLineRunnerTest, ErrorsAfterTheLinesMadeSoFar) {
  // The entered line is still echoed before the error line, even when the input is empty.
  EXPECT_EQ(Run("").lines, Lines({{4, ""}, {2, "Syntax error."}}));
  EXPECT_EQ(Run("1/0").lines, Lines({{4, "1/0"}, {2, "Floating point division by zero"}}));
  // 2**70 gives an error line in place of the three value lines.
  EXPECT_EQ(Run("2**70").lines, Lines({{4, "2**70"}, {2, "Invalid floating point operation"}}));
}

TEST_F(CalcLineRunnerTest, ListAndClearCommands) {
  // These assignments stay in the fixture's calculator and show up in the listing below.
  Run("x = 3");
  Run("Long1 = -2.5");
  auto outcome = Run("LiSt");
  EXPECT_TRUE(outcome.clearCommandLine);
  // The listing is sorted in the order the variables were set, with names in lower case ("Long1"
  // shows as long1) and values with two decimals.
  EXPECT_EQ(outcome.lines, Lines({{3, "x=3.00"}, {3, "long1=-2.50"}}));
  EXPECT_EQ(Run("list", ",").lines.front(), MakeHistoryLine(3, "x=3,00"));

  outcome = Run("CLEAR");
  EXPECT_TRUE(outcome.clearCommandLine);
  EXPECT_TRUE(outcome.lines.empty());
  EXPECT_EQ(Run("list").lines, Lines({{3, "No variable defined"}}));
  // Only the exact words are commands.
  EXPECT_EQ(Run(" list").lines.front(), MakeHistoryLine(4, " list"));
}

// The cases pin down the format: at most 15 significant digits, so 0.1 + 0.2 shows as 0.3 and
// 999999999999999.9 rounds up to 1E15. There is no exponent for 123456789012345, which has 15
// digits, but 1E15 itself gets one. 0.00001 stays plain while 1.5E-6 takes an exponent, and
// exponents have no plus sign and no padding.
TEST(CalcHistory, GeneralFormat) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},           {1024, "1024"},         {-1, "-1"},           {0.5, "0.5"},
      {1e20, "1E20"},     {1.5e-6, "1.5E-6"},     {0.00001, "0.00001"}, {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},             {123456789012345, "123456789012345"},
      {1e15, "1E15"},     {999999999999999.9, "1E15"}, {-2.5e-300, "-2.5E-300"},
      {3.141592653589793, "3.14159265358979"},    {1.7976931348623157e308, "1.79769313486232E308"},
  };
  for (const auto& c : cases) EXPECT_EQ(calc::FormatGeneral(c.value, "."), c.text) << c.text;
}

TEST(CalcHistory, SplitLineAtFirstSeparator) {
  calc::LineKind kind{-1};
  std::string text;
  // The literal is split after the escape so that the following b is not read as part of the hex
  // escape.
  calc::SplitHistoryLine(MakeHistoryLine(7, std::string("a\x02") + "b"), kind, text);
  EXPECT_EQ(static_cast<int>(kind), 7);
  // Only the first separator splits the line, so the text keeps its own separator byte.
  EXPECT_EQ(text, "a\x02" "b");
  calc::SplitHistoryLine("plain", kind, text);
  // A line without a separator gives kind 0 and the whole line as text.
  EXPECT_EQ(static_cast<int>(kind), 0);
  EXPECT_EQ(text, "plain");
}

const calc::CalcButton& Button(std::string_view caption) {
  for (const auto& category : calc::CalculatorCategories())
    for (const auto& button : category.buttons)
      if (button.caption == caption) return button;
  // An unknown caption throws, which fails the test with the caption in the message.
  throw std::runtime_error("no button " + std::string(caption));
}

TEST(CalcButtons, InsertActions) {
  EXPECT_EQ(calc::ApplyButton("2*", Button("sin")), "2*sin(");
  EXPECT_EQ(calc::ApplyButton("1", Button("+")), "1+");
  EXPECT_EQ(calc::ApplyButton("6", Button("&&")), "6&");
  // Command buttons replace the whole line instead of appending to it.
  EXPECT_EQ(calc::ApplyButton("2*", Button("list")), "list");
  EXPECT_EQ(calc::ApplyButton("", Button("clear")), "clear");
  // The cotg and cotgh captions insert the cotan and cotanh names that the evaluator is expected
  // to know.
  EXPECT_EQ(calc::ApplyButton("", Button("cotg")), "cotan(");
  EXPECT_EQ(calc::ApplyButton("", Button("cotgh")), "cotanh(");
}

// Every function button must insert something the evaluator can run.
TEST(CalcButtons, EveryInsertedFunctionIsKnown) {
  calc::Calculator calculator;
  for (const auto& category : calc::CalculatorCategories())
    for (const auto& button : category.buttons) {
      if (button.action != calc::ButtonAction::AppendCall) continue;
      // Each function button applied to an empty line is closed with 0.5 and a parenthesis, giving
      // a complete call such as "sin(0.5)".
      calculator.SetExpression(calc::ApplyButton("", button) + "0.5)");
      try {
        calculator.Result();
      } catch (const calc::ECalculate& e) {
        // An ECalculate means the evaluator rejected the inserted call, so the button is reported
        // by its caption.
        ADD_FAILURE() << button.caption << ": " << e.what();
      } catch (const calc::EMathError&) {
        // acosh(0.5), rnd(0.5): known names, argument outside the domain
      }
    }
  // The count and the last caption fix the category list, so adding or reordering categories shows
  // up here.
  ASSERT_EQ(calc::CalculatorCategories().size(), 8u);
  EXPECT_EQ(calc::CalculatorCategories()[7].caption, "Other functions");
}

}  // namespace
