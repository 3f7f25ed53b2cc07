#pragma once

#include <cstdint>

// Arithmetic of the evaluator. Every operation checks its operands and its
// result and throws the matching EMathError, so no NaN or infinity ever
// becomes a value.
namespace calc::math {

// Throws EInvalidOp for NaN and EOverflow for an infinity; returns v.
double Checked(double v);
// Truncates toward zero; EInvalidOp outside the signed 64-bit range.
int64_t TruncToInt64(double v);

double Add(double x, double y);
double Subtract(double x, double y);
double Multiply(double x, double y);
double Divide(double x, double y);
double Remainder(double x, double y);   // %
double Percentage(double x, double y);  // %%
double Power(double x, double y);       // **
double Complement(double x);            // ~
double LogicalNot(double x);            // !
double BitOr(double x, double y);
double BitXor(double x, double y);
double BitAnd(double x, double y);
double ShiftLeft(double x, double y);
double ShiftRight(double x, double y);  // logical: zeros enter

}  // namespace calc::math
