#include "calc/core/CheckedMath.h"

#include "calc/core/CalcErrors.h"

#include <cmath>

namespace calc::math {

double Checked(double v) {
  if (std::isnan(v)) throw EInvalidOp();
  if (std::isinf(v)) throw EOverflow();
  return v;
}

int64_t TruncToInt64(double v) {
  // -2^63 is exact in a double; 2^63 is the first value past the range.
  if (!(v >= -0x1p63 && v < 0x1p63)) throw EInvalidOp();
  return static_cast<int64_t>(v);
}

namespace {
double FromInt(int64_t v) { return static_cast<double>(v); }
double FromBits(uint64_t v) { return static_cast<double>(static_cast<int64_t>(v)); }
}  // namespace

double Add(double x, double y) { return Checked(x + y); }
double Subtract(double x, double y) { return Checked(x - y); }
double Multiply(double x, double y) { return Checked(x * y); }

double Divide(double x, double y) {
  if (y == 0) throw EZeroDivide();
  return Checked(x / y);
}

double Remainder(double x, double y) {
  const int64_t a = TruncToInt64(x);
  const int64_t b = TruncToInt64(y);
  if (b == 0) throw EDivByZero();
  if (b == -1) return 0;  // INT64_MIN % -1 would trap; the remainder is 0
  return FromInt(a % b);
}

double Percentage(double x, double y) { return Checked(Checked(x * y) / 100); }

double Power(double x, double y) {
  if (x < 0) throw EInvalidOp();
  if (x == 0) {
    // e^(y ln 0) is never formed: 0 to a positive power is 0, to the power
    // 0 is 1, and to a negative power is a division by zero.
    if (y > 0) return 0;
    if (y == 0) return 1;
    throw EZeroDivide();
  }
  return Checked(std::pow(x, y));
}

double Complement(double x) { return FromBits(~static_cast<uint64_t>(TruncToInt64(x))); }
double LogicalNot(double x) { return x == 0 ? 1.0 : 0.0; }

double BitOr(double x, double y) { return FromInt(TruncToInt64(x) | TruncToInt64(y)); }
double BitXor(double x, double y) { return FromInt(TruncToInt64(x) ^ TruncToInt64(y)); }
double BitAnd(double x, double y) { return FromInt(TruncToInt64(x) & TruncToInt64(y)); }

// Counts of 64 or more shift everything out; so do negative counts, read
// as the huge unsigned numbers they are in two's complement.
double ShiftLeft(double x, double y) {
  const auto bits = static_cast<uint64_t>(TruncToInt64(x));
  const auto count = static_cast<uint64_t>(TruncToInt64(y));
  return count >= 64 ? 0.0 : FromBits(bits << count);
}

double ShiftRight(double x, double y) {
  const auto bits = static_cast<uint64_t>(TruncToInt64(x));
  const auto count = static_cast<uint64_t>(TruncToInt64(y));
  return count >= 64 ? 0.0 : FromBits(bits >> count);
}

}  // namespace calc::math
