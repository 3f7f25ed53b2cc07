/*
 * Unit tests for calc::Calculator and the free calc::Evaluate. They cover literal scanning, degree
 * notation, precedence, integer and percent operators, built-in constants and functions, exact
 * fault messages, limits on nesting and exponents, variable storage and resolver callbacks. Eval
 * and ErrorOf build a fresh Calculator per expression, so no variable carries from one case to the
 * next. Tests that need variables to persist keep one Calculator and alternate SetExpression with
 * Result.
 */
#include "calc/core/Calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using calc::ECalculate;
using calc::Calculator;

double Eval(const std::string& text) {
  Calculator calculator;
  calculator.SetExpression(text);
  return calculator.Result();
}

// Returns the exception text, or "(no error)" when Result succeeds, so an unexpected success shows
// up as a mismatched string.
std::string ErrorOf(const std::string& text) {
  Calculator calculator;
  calculator.SetExpression(text);
  try {
    calculator.Result();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

struct ValueCase {
  const char* text;
  double value;
};

void ExpectValues(std::initializer_list<ValueCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(Eval(c.text), c.value);
  }
}

TEST(CalculatorScanner, Literals) {
  // Hex takes $, 0x or a trailing h after a leading digit ("1fh" is 31). A prefix with no digits
  // reads as 0, and an exponent needs the decimal point ("1.e5").
  ExpectValues({
      {"$FF", 255}, {"0xff", 255}, {"0XFF", 255}, {"0FFh", 255}, {"255", 255}, {"0b101", 5}, {"0B11", 3},
      {"0x", 0}, {"$", 0}, {"0b", 0}, {"1.5e3", 1500}, {"1.5e-3", 0.0015}, {"2.5e0", 2.5}, {"1.e5", 100000},
      {"1.5E+2", 150}, {"3.", 3}, {"0.125", 0.125}, {"  \t\n7  ", 7}, {"1fh", 31},
  });
}

TEST(CalculatorScanner, DegreesNotation) {
  EXPECT_DOUBLE_EQ(Eval("180`"), M_PI);
  EXPECT_DOUBLE_EQ(Eval("90`30"), 1.579522973054868);
  EXPECT_DOUBLE_EQ(Eval("90`30`36"), (90 + 30 / 60.0 + 36 / 3600.0) * M_PI / 180);
  // Angles are reduced by full turns: 360` and 720` give exactly 0, and 450` gives π/2.
  EXPECT_EQ(Eval("360`"), 0.0);
  EXPECT_EQ(Eval("720`"), 0.0);
  EXPECT_DOUBLE_EQ(Eval("450`"), M_PI / 2);
}

TEST(CalculatorScanner, InvalidTextIsSyntaxError) {
  // Among these, "1e5" lacks the point an exponent needs and "12.5`" puts a fraction before the
  // degree sign. "2**3**2" and "2**-1" fail because both operands of ** must be primaries.
  for (const char* text : {"$1G", "0x1h", "1e5", "12ab", "1.5e", "1.5e+", "12.5`", "", "   ", ".5", "1,5", "#",
                           "?", "\"1\"", "`", "0BAh", "0101b", "a_b", "1 2", "(1", "1)", "2**3**2", "2**-1",
                           "x =", "sin(1", "1;", ";1", "\xC3\xA9"}) {
    EXPECT_EQ(ErrorOf(text), "Syntax error.") << text;
  }
}

TEST(CalculatorScanner, TextEndsAtNul) {
  // Six bytes are passed, but evaluation stops at the NUL, so "+5" is ignored and 1+2 gives 3.
  EXPECT_EQ(Eval(std::string("1+2\0+5", 6)), 3);
}

TEST(CalculatorScanner, NamesAreCutAfter32Characters) {
  Calculator calculator;
  const std::string name32(32, 'v');
  calculator.SetExpression(name32 + " = 1");
  calculator.Result();
  calculator.SetExpression(std::string(40, 'v'));
  EXPECT_THROW(calculator.Result(), ECalculate);  // two names in a row
  calculator.SetExpression(std::string(40, 'V') + "=2");
  EXPECT_THROW(calculator.Result(), ECalculate);
  // The failed assignment to the 40 V's stored nothing: the 32-character name still holds 1.
  EXPECT_EQ(calculator.GetVariable(name32), 1);
}

TEST(CalculatorGrammar, PrecedenceAndAssociativity) {
  // Bit operators share one level and run left to right: 6 | 1 ^ 3 & 5 is ((6|1)^3)&5 = 4, where
  // C's precedence would give 6. Comparisons bind tighter than bits (7 & 3 == 3 is 7 & 1), and
  // sums bind tighter than shifts (1 << 3 + 1 is 16).
  ExpectValues({
      {"1 == 1", 1}, {"2 > 2", 0}, {"2 >= 2", 1}, {"1 <> 2", 1}, {"1 != 2", 1}, {"2 < 1", 0}, {"1 <= 1", 1},
      {"1 << 3 + 1", 16}, {"7 & 3 == 3", 1}, {"1 | 2 < 3", 1}, {"6 | 1 ^ 3 & 5", 4}, {"8 >> 1 << 2", 16},
      {"10 - 4 - 3", 3}, {"64 / 4 / 2", 8}, {"2 + 3 * 4", 14}, {"-2**2", -4}, {"--5", 5}, {"-+-5", 5},
      {"2**(3**2)", 512}, {"2**(-1)", 0.5}, {"(2**3)**2", 64}, {"1;2;3", 3}, {"1 < 2 < 3", 1}, {"3 > 2 > 1", 0},
  });
}

TEST(CalculatorOperators, IntegerAndPercentOperators) {
  // Integer operators truncate their operands first, so 7.9 % 2.5 is 7 % 2 = 1. Results are
  // 64-bit: 1 << 63 is -2^63 and -1 >> 1 is 2^63 - 1.
  ExpectValues({
      {"7.9 % 2.5", 1}, {"-7 % 3", -1}, {"7 % -3", 1}, {"200%%50", 100}, {"~5", -6}, {"~-1", 0}, {"!0", 1},
      {"!3", 0}, {"!-0.5", 0}, {"-1 >> 1", 9223372036854775807.0}, {"1 << 63", -9223372036854775808.0},
      {"1 << 64", 0}, {"1 >> 64", 0}, {"5 << -1", 0}, {"5.9 | 0", 5}, {"-5.9 & -1", -5}, {"6 ^ 3", 5},
      {"-(2**63) % -1", 0}, {"0**2", 0}, {"0**0", 1}, {"2**0.5", std::sqrt(2.0)}, {"2**10", 1024},
  });
}

TEST(CalculatorFunctions, ConstantsAndFunctions) {
  // Names match case-insensitively (Sin, PI). e is a 15-digit constant, so ln(e) is compared with
  // the log of that exact number.
  ExpectValues({
      {"pi", 3.141592653589793}, {"PI", 3.141592653589793}, {"e", 2.71828182845904}, {"c", 299792458},
      {"h", 6.6260755e-34}, {"g", 9.80665}, {"au", 149597870691}, {"pc", 3.08568e16}, {"a", 6.0221367e23},
      {"b", 1.380658e-23}, {"ly", 9460730472580800}, {"ec", 1.60217733e-19}, {"em", 9.1093897e-31},
      {"Sin(0)", 0}, {"cos(0)", 1}, {"tan(pi/4)", std::tan(M_PI / 4)}, {"asin(1)", M_PI / 2}, {"acos(1)", 0},
      {"atan(1)", M_PI / 4}, {"sinh(1)", std::sinh(1.0)}, {"cosh(1)", std::cosh(1.0)},
      {"tanh(1)", std::tanh(1.0)}, {"asinh(1)", std::asinh(1.0)}, {"acosh(2)", std::acosh(2.0)},
      {"atanh(0.5)", std::atanh(0.5)}, {"cotan(1)", 1 / std::tan(1.0)}, {"cotanh(1)", 1 / std::tanh(1.0)},
      {"ln(e)", std::log(2.71828182845904)}, {"exp(1)", std::exp(1.0)}, {"log(1000)", 3},
      {"deg(pi)", 180}, {"rad(180)", M_PI}, {"sin(90`)", 1},
  });
}

TEST(CalculatorFunctions, RandomStaysInRange) {
  for (int i = 0; i < 200; ++i) {
    const double unit = Eval("rnd(1)");
    EXPECT_GE(unit, 0);
    EXPECT_LT(unit, 1);
    const double below = Eval("rnd(6.4)");
    EXPECT_EQ(below, std::trunc(below));
    EXPECT_GE(below, 0);
    EXPECT_LT(below, 6);
    EXPECT_LT(Eval("rnd(2.5)"), 2);  // 2.5 rounds to 2: halves go to even
  }
  EXPECT_LT(Eval("rnd(2147483647)"), 2147483647);
}

TEST(CalculatorErrors, ArithmeticFaultsCarryTheirTexts) {
  // Messages are compared whole. 5 % 0.5 divides by zero because 0.5 truncates to 0, and
  // 9223372036854775808 is 2^63, just past the integer range.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"1/0", "Floating point division by zero"},
      {"0/0", "Floating point division by zero"},
      {"ln(0)", "Floating point division by zero"},
      {"log(0)", "Floating point division by zero"},
      {"cotan(0)", "Floating point division by zero"},
      {"cotanh(0)", "Floating point division by zero"},
      {"atanh(1)", "Floating point division by zero"},
      {"0**(-1)", "Floating point division by zero"},
      {"ln(-1)", "Invalid floating point operation"},
      {"log(-1)", "Invalid floating point operation"},
      {"asin(2)", "Invalid floating point operation"},
      {"acos(-1.5)", "Invalid floating point operation"},
      {"acosh(0.5)", "Invalid floating point operation"},
      {"atanh(2)", "Invalid floating point operation"},
      {"(-8)**(1/3)", "Invalid floating point operation"},
      {"1.e19 | 1", "Invalid floating point operation"},
      {"~1.e19", "Invalid floating point operation"},
      {"9223372036854775808 % 2", "Invalid floating point operation"},
      {"rnd(0)", "Invalid floating point operation"},
      {"rnd(-3)", "Invalid floating point operation"},
      {"rnd(2147483648)", "Invalid floating point operation"},
      {"1.e308*10", "Floating point overflow"},
      {"exp(1000)", "Floating point overflow"},
      {"sinh(1000)", "Floating point overflow"},
      {"10**400", "Floating point overflow"},
      {"deg(1.e307)", "Floating point overflow"},
      {"1.e309", "Floating point overflow"},
      {"1.e308 + 1.e308", "Floating point overflow"},
      {"1.e200 %% 1.e200", "Floating point overflow"},
      {"5 % 0.5", "Division by zero"},
      {"5 % 0", "Division by zero"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

TEST(CalculatorErrors, NameErrors) {
  EXPECT_EQ(ErrorOf("nosuch"), "Unknown function or variable \"nosuch\".");
  // Unknown names are reported in lower case, whatever their spelling in the text.
  EXPECT_EQ(ErrorOf("NoSuch(2)"), "Unknown function or variable \"nosuch\".");
  EXPECT_EQ(ErrorOf("cotg(1)"), "Unknown function or variable \"cotg\".");
  // The argument is evaluated before the name is looked up.
  EXPECT_EQ(ErrorOf("nosuch(1/0)"), "Floating point division by zero");
  // Assigning to a constant, function or command name is refused, and the name appears in lower
  // case in the message.
  EXPECT_EQ(ErrorOf("pi = 3"), "Variable name conflict \"pi\".");
  EXPECT_EQ(ErrorOf("Sin = 1"), "Variable name conflict \"sin\".");
  EXPECT_EQ(ErrorOf("LIST = 1"), "Variable name conflict \"list\".");
}

TEST(CalculatorErrors, DeepNestingIsRefusedNotCrashing) {
  EXPECT_EQ(Eval(std::string(150, '(') + "1" + std::string(150, ')')), 1);
  // 150 levels still evaluate, while 100000 levels of parentheses or prefixes end in a syntax
  // error.
  EXPECT_EQ(ErrorOf(std::string(100000, '(') + "1" + std::string(100000, ')')), "Syntax error.");
  EXPECT_EQ(ErrorOf(std::string(100000, '-') + "1"), "Syntax error.");
  EXPECT_EQ(ErrorOf(std::string(100000, '~') + "1"), "Syntax error.");
}

TEST(CalculatorErrors, HugeExponentsFinishQuickly) {
  // Exponents far beyond any integer type still resolve: to 0 for a tiny exponent or a zero
  // mantissa, and to overflow otherwise.
  EXPECT_EQ(Eval("1.e-99999999999999999999"), 0);
  EXPECT_EQ(Eval("0.e99999999999999999999"), 0);
  EXPECT_EQ(ErrorOf("1.e99999999999999999999"), "Floating point overflow");
  EXPECT_EQ(ErrorOf(std::string(400, '9')), "Floating point overflow");
}

TEST(CalculatorVariables, AssignmentAndLookup) {
  Calculator calculator;
  calculator.SetExpression("x = 4; y = x * 2; y");
  EXPECT_EQ(calculator.Result(), 8);
  // After the later x = 5, x is updated in place and stays at index 0, ahead of y.
  ASSERT_EQ(calculator.VariableCount(), 2);
  calculator.SetExpression("x = 5");
  EXPECT_EQ(calculator.Result(), 5);
  calc::CalcVariable v;
  ASSERT_TRUE(calculator.GetVariableAt(0, v));
  EXPECT_EQ(v.Name, "x");
  EXPECT_EQ(v.Value, 5);
  ASSERT_TRUE(calculator.GetVariableAt(1, v));
  EXPECT_EQ(v.Name, "y");

  // Out of range leaves the record alone.
  calc::CalcVariable untouched{"keep", 42};
  EXPECT_FALSE(calculator.GetVariableAt(2, untouched));
  EXPECT_FALSE(calculator.GetVariableAt(-1, untouched));
  EXPECT_EQ(untouched.Name, "keep");

  // Names are case-insensitive in text; the value of an assignment is the value assigned.
  calculator.SetExpression("b2 = (A1 = 3) + 1; X + a1 + B2");
  // X is x, still 5, and A1 = 3 yields 3, so b2 is 4 and the sum is 5 + 3 + 4 = 12.
  EXPECT_EQ(calculator.Result(), 12);

  calculator.ClearVariables();
  EXPECT_EQ(calculator.VariableCount(), 0);
  calculator.SetExpression("x");
  EXPECT_THROW(calculator.Result(), ECalculate);
}

TEST(CalculatorVariables, CompletedAssignmentsSurviveALaterFailure) {
  Calculator calculator;
  calculator.SetExpression("a1 = 1; b1 = 2; zz");
  EXPECT_THROW(calculator.Result(), ECalculate);
  // a1 and b1 were stored before zz failed, and the failed q = 1/0 below adds nothing.
  EXPECT_EQ(calculator.VariableCount(), 2);
  calculator.SetExpression("q = 1/0");
  EXPECT_ANY_THROW(calculator.Result());
  EXPECT_EQ(calculator.VariableCount(), 2);
  calculator.SetExpression("a1 + b1");
  EXPECT_EQ(calculator.Result(), 3);  // the calculator stays usable
}

TEST(CalculatorVariables, DirectStoreAccess) {
  Calculator calculator;
  calculator.SetVariable("Mixed", 1);
  EXPECT_EQ(calculator.GetVariable("Mixed"), 1);
  EXPECT_THROW(calculator.GetVariable("mixed"), ECalculate);  // exact-name store
  // Reserved names are refused in any mix of case, although lookups through this store are exact.
  EXPECT_THROW(calculator.SetVariable("CoTan", 1), ECalculate);
  EXPECT_THROW(calculator.SetVariable("cotanh", 1), ECalculate);
}

TEST(CalculatorEvaluate, StandardResolverAndCustomResolver) {
  double value = 0;
  EXPECT_TRUE(calc::Evaluate("sin(0) + pi", value));
  EXPECT_DOUBLE_EQ(value, M_PI);
  EXPECT_THROW(calc::Evaluate("x = 1", value), ECalculate);  // the standard resolver assigns nothing

  std::vector<std::string> seen;
  auto resolver = [&](calc::IdentKind kind, const std::string& name, double& v) {
    // Kinds print as numbers, and the expected list shows Value as 0, Assign as 1 and Call as 2.
    seen.push_back(std::to_string(static_cast<int>(kind)) + name);
    if (kind == calc::IdentKind::Call) v = v * 10;
    else if (kind == calc::IdentKind::Value) v = 7;
    return true;
  };
  EXPECT_TRUE(calc::Evaluate("F(2) + Q + (z = 4)", value, resolver));
  // A call gets its argument in v and answers through v, so F(2) is 20. Q reads 7 and z = 4 yields
  // 4, making 31. Names reach the resolver in lower case and in text order.
  EXPECT_EQ(value, 31);
  EXPECT_EQ(seen, (std::vector<std::string>{"2f", "0q", "1z"}));
}

TEST(CalculatorEvaluate, ReservedNamesAreTheBuiltIns) {
  for (std::string_view name : calc::ReservedNames) {
    double value = 0.5;
    const std::string n(name);
    // Each reserved name must resolve as a value or as a call with 0.5; a math fault still proves
    // the function exists. hex, bin, list and clear are exempt.
    bool known = calc::StandardIdentifier(calc::IdentKind::Value, n, value);
    try {
      known = known || calc::StandardIdentifier(calc::IdentKind::Call, n, value);
    } catch (const calc::EMathError&) {
      known = true;  // a function, with 0.5 outside its domain
    }
    EXPECT_TRUE(known || n == "hex" || n == "bin" || n == "list" || n == "clear") << n;
  }
}

}  // namespace
