#pragma once

#include "calc/core/CalcErrors.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace calc {

enum class IdentKind {
  Value,   // a name used as a value
  Assign,  // a name on the left of "="
  Call,    // a name followed by a parenthesised argument
};

// Resolves a (lower-case) name. For IdentKind::Value it stores the name's value;
// for IdentKind::Assign `value` holds the assigned number; for IdentKind::Call it holds the
// evaluated argument and receives the result. Returns whether it handled
// the name.
using IdentResolver = std::function<bool(IdentKind kind, const std::string& name, double& value)>;

// Names no variable may take (compared without regard to case).
extern const std::array<std::string_view, 36> ReservedNames;

// Built-in constants (IdentKind::Value) and one-argument functions (IdentKind::Call).
// Never handles IdentKind::Assign; false for unknown names.
bool StandardIdentifier(IdentKind kind, const std::string& name, double& value);

// Evaluates one line of calculator text. Returns true on success; every
// failure throws: ECalculate for language errors, an EMathError for
// arithmetic faults. Without a resolver, StandardIdentifier serves.
bool Evaluate(std::string_view text, double& value, const IdentResolver& resolver = {});

struct CalcVariable {
  std::string Name;  // lower case, at most 32 characters
  double Value = 0;
};

// The evaluator with a store of user variables that lives as long as it does.
class Calculator {
 public:
  Calculator();
  virtual ~Calculator() = default;

  const std::string& Expression() const { return expression_; }
  void SetExpression(std::string expression) { expression_ = std::move(expression); }
  // Evaluates Expression on every call; errors propagate to the caller.
  double Result();

  virtual bool ResolveIdentifier(IdentKind kind, const std::string& name, double& value);

  // Throws ECalculate for a reserved name; updates or appends otherwise.
  void SetVariable(const std::string& name, double value);
  // Throws ECalculate when no variable has exactly this name.
  double GetVariable(const std::string& name) const;
  int VariableCount() const { return static_cast<int>(variables_.size()); }
  // Copies the record at a 0-based index; out of range leaves `variable`
  // as it is and returns false.
  bool GetVariableAt(int index, CalcVariable& variable) const;
  void ClearVariables() { variables_.clear(); }

 private:
  std::string expression_;
  std::vector<CalcVariable> variables_;  // creation order
};

}  // namespace calc
