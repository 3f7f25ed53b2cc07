#include "core/CalcButtons.h"

namespace calc {

const std::vector<TCalcCategory>& CalculatorCategories() {
  // "cotg" and "cotgh" keep their familiar captions but insert the names
  // the evaluator knows, so clicking them never ends in an unknown name.
  static const std::vector<TCalcCategory> categories = {
      {"Basic functions",
       0xFFEAFF,
       {{"+", "addition"},
        {"-", "substraction"},
        {"*", "multiply"},
        {"/", "divide"},
        {"%", "modulo"},
        {"**", "power"},
        {"%%", "percentage"},
        {"deg", "degree conversion", baAppendCall},
        {"rad", "radian conversion", baAppendCall},
        {"(", "left bracket"},
        {")", "right bracket"}}},
      {"Trigonometric functions",
       0xF4F4F4,
       {{"sin", "sinus", baAppendCall},
        {"cos", "cosinus", baAppendCall},
        {"tan", "tangens", baAppendCall},
        {"cotg", "cotangens", baAppendCall, "cotan"},
        {"asin", "arcus sinus", baAppendCall},
        {"acos", "arcus cosinus", baAppendCall},
        {"atan", "arcus tangens", baAppendCall}}},
      {"Hyperbolic functions",
       0xFFEBEA,
       {{"sinh", "hyperbolický sinus", baAppendCall},
        {"cosh", "hyperbolický cosinus", baAppendCall},
        {"tanh", "hyperbolický tangens", baAppendCall},
        {"cotgh", "hyperbolický cotangens", baAppendCall, "cotanh"},
        {"asinh", "hyperbolický arcus sinus", baAppendCall},
        {"acosh", "hyperbolický arcus cosinus", baAppendCall},
        {"atanh", "hyperbolický arcus tangens", baAppendCall}}},
      {"Scientific functions",
       0xEAEAFF,
       {{"log", "decadic logarithm", baAppendCall},
        {"ln", "natural logarithm", baAppendCall},
        {"exp", "natural logarithm base", baAppendCall},
        {"rnd", "random number generator", baAppendCall}}},
      {"Logical operators",
       0xEAFFFF,
       {{"<", "less than"},
        {"<=", "less or equal"},
        {">", "greater than"},
        {">=", "greater or equal"},
        {"==", "equal to"},
        {"<>", "unequal"}}},
      {"Bit operators",
       0xFFEBEA,
       {{"~", "complement"},
        {"!", "negation"},
        {"|", "OR"},
        {"&&", "AND", baAppendFirstChar},
        {"^", "XOR"},
        {">>", "SHR"},
        {"<<", "SHL"}}},
      {"Constants",
       0xEAFFEB,
       {{"pi", "Ludolf number"},
        {"c", "light speed [m/s]"},
        {"h", "Planck constant [J/s]"},
        {"g", "gravitation on Earth [m/s2]"},
        {"au", "astronomical unit [m]"},
        {"ly", "light year [m]"},
        {"pc", "parsec [m]"},
        {"a", "Avogadro constant [1/mol]"},
        {"b", "Boltzmann constant [J/K]"},
        {"ec", "electron charge [C]"},
        {"em", "electron weight [kg]"}}},
      {"Other functions",
       0xEAEAFF,
       {{"list", "variable list", baReplace}, {"clear", "clear variables", baReplace}}},
  };
  return categories;
}

std::string ApplyButton(const std::string& commandLine, const TCalcButton& button) {
  const std::string text(button.insertText.empty() ? button.caption : button.insertText);
  switch (button.imageIndex) {
    case baAppendCall: return commandLine + text + "(";
    case baAppendFirstChar: return commandLine + text.substr(0, 1);
    case baReplace: return text;
    default: return commandLine + text;
  }
}

}  // namespace calc
