/*
 * Turns one line typed in the calculator panel into history lines. The whole line is first matched
 * against the "list" and "clear" commands. Anything else is echoed as an input line and set as the
 * Calculator's expression. Its result is then added as binary, hexadecimal and decimal lines, in
 * that order. An std::exception thrown along the way becomes an error line, and the lines already
 * added are kept.
 */
#include "calc/core/CalcLineRunner.h"

#include "calc/core/CalcHistory.h"
#include "calc/core/CheckedMath.h"

#include <cstdint>
#include <exception>

namespace calc {

namespace {

// The command must be lower case and match the whole text. Letters in the text are folded to lower
// case, so "LIST" matches, but " list" or "list " do not.
bool IsCommand(const std::string& text, const char* command) {
  size_t i = 0;
  for (; command[i]; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != command[i]) return false;
  }
  return i == text.size();
}

// Only spaces are trimmed; all-space text gives an empty string.
std::string Trimmed(std::string text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The converter is shared, so both bases are set again on every call. A failed conversion puts the
// converter's error message where the binary text would go.
std::string BinaryText(NumberConverter& converter, int64_t n) {
  converter.SetConvertFrom(10);
  converter.SetConvertTo(2);
  converter.SetValue(std::to_string(n));
  return converter.Convert() ? Trimmed(converter.Result()) : converter.ErrorMessage();
}

}  // namespace

LineOutcome RunCalculatorLine(Calculator& calculator, NumberConverter& converter, const std::string& text,
                              const std::string& decimalSeparator) {
  LineOutcome outcome;
  auto add = [&](LineKind kind, const std::string& line) { outcome.lines.push_back(MakeHistoryLine(kind, line)); };

  if (IsCommand(text, "list")) {
    CalcVariable variable;
    for (int i = 0; i < calculator.VariableCount(); ++i)
      if (calculator.GetVariableAt(i, variable))
        add(LineKind::Variables, variable.Name + "=" + FormatFixed2(variable.Value, decimalSeparator));
    // The count is checked after the loop, so an empty store gives exactly one placeholder line.
    if (calculator.VariableCount() == 0) add(LineKind::Variables, "No variable defined");
    outcome.clearCommandLine = true;
    return outcome;
  }
  if (IsCommand(text, "clear")) {
    calculator.ClearVariables();
    outcome.clearCommandLine = true;
    return outcome;
  }

  add(LineKind::Input, text);
  try {
    calculator.SetExpression(text);
    const double value = calculator.Result();
    // A result outside the signed 64-bit range, such as 1E20, throws here, so no result line
    // follows the input line.
    const int64_t whole = math::TruncToInt64(value);
    add(LineKind::Binary, BinaryText(converter, whole));
    add(LineKind::Hex, FormatHex64(whole));
    add(LineKind::Decimal, FormatGeneral(value, decimalSeparator));
  } catch (const std::exception& error) {
    add(LineKind::Error, error.what());
  }
  return outcome;
}

}  // namespace calc
