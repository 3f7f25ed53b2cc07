/*
 * Holds an expression text and a list of named variables for a TCalculator. Result evaluates the
 * text through Evaluate, resolving each name with ResolveIdentifier: the built-ins first, then the
 * variables. Assignments are stored while parsing continues, so those made before a later error
 * remain. Constructing one reseeds the shared random generator.
 */
#include "core/ExprCalc.h"

#include "core/CalcRandom.h"

#include <algorithm>

namespace calc {

namespace {

// Case folding covers ASCII letters only.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(x) == lower(y);
         });
}

}  // namespace

TCalculator::TCalculator() { SeedRandomFromClock(); }

double TCalculator::Result() {
  double value = 0;
  Evaluate(expression_, value, [this](TIdentKind kind, const std::string& name, double& v) {
    return ResolveIdentifier(kind, name, v);
  });
  return value;
}

// Standard names are tried first. A call to any other name returns false, and Evaluate raises
// UnknownNameError for it.
bool TCalculator::ResolveIdentifier(TIdentKind kind, const std::string& name, double& value) {
  if (StandardIdentifier(kind, name, value)) return true;
  switch (kind) {
    case TIdentKind::ikValue: value = GetVariable(name); return true;
    case TIdentKind::ikAssign: SetVariable(name, value); return true;
    case TIdentKind::ikCall: return false;
  }
  return false;
}

void TCalculator::SetVariable(const std::string& name, double value) {
  // Any case of a reserved name is refused before the list is searched.
  for (std::string_view reserved : ReservedNames)
    if (EqualsIgnoringCase(reserved, name)) throw NameConflictError(name);
  auto it = std::find_if(variables_.begin(), variables_.end(), [&](const TCalcVariable& v) { return v.Name == name; });
  // Known names are overwritten in place; new ones are appended, so the list stays in creation
  // order.
  if (it != variables_.end())
    it->Value = value;
  else
    variables_.push_back({name, value});
}

double TCalculator::GetVariable(const std::string& name) const {
  auto it = std::find_if(variables_.begin(), variables_.end(), [&](const TCalcVariable& v) { return v.Name == name; });
  // Reading a name that was never assigned throws instead of yielding 0.
  if (it == variables_.end()) throw UnknownNameError(name);
  return it->Value;
}

bool TCalculator::GetVariableAt(int index, TCalcVariable& variable) const {
  if (index < 0 || index >= VariableCount()) return false;
  // The bounds test above keeps the cast to size_t from wrapping a negative index.
  variable = variables_[static_cast<size_t>(index)];
  return true;
}

}  // namespace calc
