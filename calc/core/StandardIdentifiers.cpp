/*
 * Resolves the evaluator's built-in identifiers. A value name is looked up in a fixed constant
 * table, and a call name is mapped to a one-argument math function whose result replaces the
 * argument in place. Assignments never match. Arguments outside a function's domain throw
 * EInvalidOp or EZeroDivide to the caller, and every function result passes through math::Checked
 * before it is stored. ReservedNames is a separate list of 36 names covering the functions, the
 * constants and the words hex, bin, list and clear.
 */
#include "calc/core/CalcErrors.h"
#include "calc/core/CalcRandom.h"
#include "calc/core/CheckedMath.h"
#include "calc/core/Calculator.h"

#include <cmath>
#include <limits>

namespace calc {

// "cotanh" joins the list because the evaluator knows it as a function.
const std::array<std::string_view, 36> ReservedNames = {
    "hex", "bin",  "sin",   "asin", "sinh", "asinh", "cos", "acos",  "cosh", "acosh", "tan", "atan",
    "tanh", "atanh", "cotan", "ln", "exp", "log",   "deg", "rad",   "rnd",  "list",  "clear", "pi",
    "e",   "c",    "h",     "g",    "au",   "ly",    "pc",  "a",     "b",    "ec",    "em",  "cotanh"};

namespace {

// One name and value pair. StandardIdentifier scans the table in order, so the first entry whose
// name matches wins.
struct Constant {
  std::string_view name;
  double value;
};

constexpr Constant kConstants[] = {
    {"pi", 3.141592653589793}, {"e", 2.71828182845904},      {"c", 299792458},    {"h", 6.6260755e-34},
    {"g", 9.80665},            {"au", 149597870691},         {"pc", 3.08568e16},  {"a", 6.0221367e23},
    {"b", 1.380658e-23},       {"ly", 9460730472580800},     {"ec", 1.60217733e-19}, {"em", 9.1093897e-31},
};

// Returns x unchanged so it can wrap an argument inline. Both ends of the closed range are
// accepted, and anything outside throws EInvalidOp.
double InRange(double x, double low, double high) {
  if (x < low || x > high) throw EInvalidOp();
  return x;
}

// Used by both ln and log. Zero is reported as a division by zero and a negative argument as an
// invalid operation.
double Logarithm(double x) {
  if (x == 0) throw EZeroDivide();
  if (x < 0) throw EInvalidOp();
  return std::log(x);
}

// Rounds the argument to an integer count first. For example, rnd(6.4) becomes 6 and calls
// RandomBelow(6), while rnd(0.4) becomes 0 and throws.
double Random(double x) {
  // Halves round to even under the default rounding mode.
  const double n = std::nearbyint(x);
  // A count of exactly 1, such as rnd(1) or rnd(0.7), takes the unit draw instead of RandomBelow.
  if (n == 1) return RandomUnit();
  // 0, negative counts and counts past the 32-bit range have no sensible
  // draw: they are reported like any other argument outside the domain.
  if (n < 2 || n > 2147483647) throw EInvalidOp();
  return RandomBelow(static_cast<long long>(n));
}

// Takes the already computed tangent and returns its reciprocal, so cotan(0) throws because tan(0)
// is 0.
double Cotangent(double t) {
  if (t == 0) throw EZeroDivide();
  return 1 / t;
}

// value is both the argument and the result. For an unknown name it returns false and leaves value
// untouched, and domain errors propagate as exceptions.
bool CallFunction(const std::string& name, double& value) {
  const double x = value;
  double r;
  if (name == "sin") r = std::sin(x);
  else if (name == "asin") r = std::asin(InRange(x, -1, 1));
  else if (name == "sinh") r = std::sinh(x);
  else if (name == "asinh") r = std::asinh(x);
  else if (name == "cos") r = std::cos(x);
  else if (name == "acos") r = std::acos(InRange(x, -1, 1));
  else if (name == "cosh") r = std::cosh(x);
  else if (name == "acosh") r = std::acosh(InRange(x, 1, std::numeric_limits<double>::max()));
  else if (name == "tan") r = std::tan(x);
  else if (name == "atan") r = std::atan(x);
  else if (name == "tanh") r = std::tanh(x);
  else if (name == "atanh") {
    // The poles are tested before InRange, so ±1 reports division by zero rather than an invalid
    // operation.
    if (x == 1 || x == -1) throw EZeroDivide();  // the poles
    r = std::atanh(InRange(x, -1, 1));
  } else if (name == "cotan") r = Cotangent(std::tan(x));
  else if (name == "cotanh") r = Cotangent(std::tanh(x));
  else if (name == "ln") r = Logarithm(x);
  else if (name == "exp") r = std::exp(x);
  else if (name == "log") r = (Logarithm(x), std::log10(x));
  else if (name == "deg") r = x * 57.295779513082320877;
  else if (name == "rad") r = x * 0.017453292519943295769;
  else if (name == "rnd") r = Random(x);
  else return false;
  // Every function result, including the one from rnd, goes through math::Checked before it is
  // stored.
  value = math::Checked(r);
  return true;
}

}  // namespace

// Dispatches on the kind of use. A true return means value now holds the built-in's result.
bool StandardIdentifier(IdentKind kind, const std::string& name, double& value) {
  switch (kind) {
    case IdentKind::Value:
      // value is written only when a constant's name matches.
      for (const auto& c : kConstants)
        if (c.name == name) {
          value = c.value;
          return true;
        }
      return false;
    case IdentKind::Call: return CallFunction(name, value);
    // No built-in name accepts an assignment.
    case IdentKind::Assign: return false;
  }
  // Reached only by a kind value outside the enumerators.
  return false;
}

}  // namespace calc
