#pragma once

#include "calc/core/Calculator.h"
#include "calc/core/NumberConverter.h"

#include <string>
#include <vector>

namespace calc {

struct LineOutcome {
  std::vector<std::string> lines;  // history lines to append, in order
  bool clearCommandLine = false;   // "list" and "clear" empty the command line
};

// Runs one line of the calculator panel: the "list" and "clear" commands,
// or an expression whose input, binary, hexadecimal and decimal lines are
// produced; any error becomes an error line after the lines made so far.
LineOutcome RunCalculatorLine(Calculator& calculator, NumberConverter& converter, const std::string& text,
                              const std::string& decimalSeparator);

}  // namespace calc
