#pragma once

#include <stdexcept>
#include <string>

namespace calc {

// Language errors of the evaluator: syntax, unknown names, name conflicts.
class ECalculate : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Arithmetic faults, found by checks before or after each operation (never
// by floating-point traps), with the texts users know from the desktop.
class EMathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EZeroDivide : public EMathError {
 public:
  EZeroDivide();
};
class EInvalidOp : public EMathError {
 public:
  EInvalidOp();
};
class EOverflow : public EMathError {
 public:
  EOverflow();
};
// Integer remainder by zero.
class EDivByZero : public EMathError {
 public:
  EDivByZero();
};

inline constexpr const char* kSyntaxError = "Syntax error.";
ECalculate UnknownNameError(const std::string& name);
ECalculate NameConflictError(const std::string& name);

}  // namespace calc
