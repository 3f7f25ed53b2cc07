/*
 * Keeps an expression text and a store of named variables, and evaluates the text on demand.
 * Result runs Evaluate with a resolver that tries the built-in names first and the variable store
 * second. Assignments reach SetVariable while parsing is still going on, so variables assigned
 * before a later failure stay set. Constructing a Calculator reseeds the shared random generator.
 */
#include "calc/core/Calculator.h"

#include "calc/core/CalcRandom.h"

#include <algorithm>

namespace calc {

namespace {

// Folds only ASCII letters.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(x) == lower(y);
         });
}

}  // namespace

Calculator::Calculator() { SeedRandomFromClock(); }

double Calculator::Result() {
  double value = 0;
  Evaluate(expression_, value, [this](IdentKind kind, const std::string& name, double& v) {
    return ResolveIdentifier(kind, name, v);
  });
  return value;
}

// Built-ins win over variables, so a built-in name never reads the store. An unknown call returns
// false, which Evaluate turns into UnknownNameError.
bool Calculator::ResolveIdentifier(IdentKind kind, const std::string& name, double& value) {
  if (StandardIdentifier(kind, name, value)) return true;
  switch (kind) {
    case IdentKind::Value: value = GetVariable(name); return true;
    case IdentKind::Assign: SetVariable(name, value); return true;
    case IdentKind::Call: return false;
  }
  return false;
}

void Calculator::SetVariable(const std::string& name, double value) {
  // The reserved check ignores case; the name itself is compared exactly, and names from the
  // scanner are already lower case.
  for (std::string_view reserved : ReservedNames)
    if (EqualsIgnoringCase(reserved, name)) throw NameConflictError(name);
  auto it = std::find_if(variables_.begin(), variables_.end(), [&](const CalcVariable& v) { return v.Name == name; });
  // Assigning an existing name updates it in place, so creation order is kept.
  if (it != variables_.end())
    it->Value = value;
  else
    variables_.push_back({name, value});
}

double Calculator::GetVariable(const std::string& name) const {
  auto it = std::find_if(variables_.begin(), variables_.end(), [&](const CalcVariable& v) { return v.Name == name; });
  if (it == variables_.end()) throw UnknownNameError(name);
  return it->Value;
}

bool Calculator::GetVariableAt(int index, CalcVariable& variable) const {
  if (index < 0 || index >= VariableCount()) return false;
  // The index was checked above, so the cast to size_t cannot wrap.
  variable = variables_[static_cast<size_t>(index)];
  return true;
}

}  // namespace calc
