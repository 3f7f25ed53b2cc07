/*
 * Gives each arithmetic error type its fixed message and builds the language errors that quote a
 * name; for example, UnknownNameError("x") carries: Unknown function or variable "x".
 */
#include "calc/core/CalcErrors.h"

namespace calc {

EZeroDivide::EZeroDivide() : EMathError("Floating point division by zero") {}
EInvalidOp::EInvalidOp() : EMathError("Invalid floating point operation") {}
EOverflow::EOverflow() : EMathError("Floating point overflow") {}
EDivByZero::EDivByZero() : EMathError("Division by zero") {}

ECalculate UnknownNameError(const std::string& name) {
  return ECalculate("Unknown function or variable \"" + name + "\".");
}

ECalculate NameConflictError(const std::string& name) {
  return ECalculate("Variable name conflict \"" + name + "\".");
}

}  // namespace calc
