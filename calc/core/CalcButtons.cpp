/*
 * Holds the calculator panel's buttons as one static table of categories, each with a caption, a
 * 0xRRGGBB color and its buttons, and turns a click into new command-line text.
 * CalculatorCategories builds the table once and always hands out the same reference. ApplyButton
 * takes one of its buttons and the current line and returns the line to show, without changing any
 * shared state.
 */
#include "calc/core/CalcButtons.h"

namespace calc {

// The function-local static is built on the first call and lives until exit; its string_views
// point at string literals, so they stay valid.
const std::vector<CalcCategory>& CalculatorCategories() {
  using enum ButtonAction;
  // "cotg" and "cotgh" keep their familiar captions but insert the names
  // the evaluator knows, so clicking them never ends in an unknown name.
  static const std::vector<CalcCategory> categories = {
      {"Basic functions",
       0xFFEAFF,
       {{"+", "addition"},
        {"-", "substraction"},
        {"*", "multiply"},
        {"/", "divide"},
        {"%", "modulo"},
        {"**", "power"},
        {"%%", "percentage"},
        {"deg", "degree conversion", AppendCall},
        {"rad", "radian conversion", AppendCall},
        {"(", "left bracket"},
        {")", "right bracket"}}},
      {"Trigonometric functions",
       0xF4F4F4,
       {{"sin", "sinus", AppendCall},
        {"cos", "cosinus", AppendCall},
        {"tan", "tangens", AppendCall},
        {.caption = "cotg", .hint = "cotangens", .action = AppendCall, .insertText = "cotan"},
        {"asin", "arcus sinus", AppendCall},
        {"acos", "arcus cosinus", AppendCall},
        {"atan", "arcus tangens", AppendCall}}},
      {"Hyperbolic functions",
       0xFFEBEA,
       {{"sinh", "hyperbolický sinus", AppendCall},
        {"cosh", "hyperbolický cosinus", AppendCall},
        {"tanh", "hyperbolický tangens", AppendCall},
        {.caption = "cotgh", .hint = "hyperbolický cotangens", .action = AppendCall, .insertText = "cotanh"},
        {"asinh", "hyperbolický arcus sinus", AppendCall},
        {"acosh", "hyperbolický arcus cosinus", AppendCall},
        {"atanh", "hyperbolický arcus tangens", AppendCall}}},
      {"Scientific functions",
       0xEAEAFF,
       {{"log", "decadic logarithm", AppendCall},
        {"ln", "natural logarithm", AppendCall},
        {"exp", "natural logarithm base", AppendCall},
        {"rnd", "random number generator", AppendCall}}},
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
        {"&&", "AND", AppendFirstChar},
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
       {{"list", "variable list", Replace}, {"clear", "clear variables", Replace}}},
  };
  return categories;
}

std::string ApplyButton(const std::string& commandLine, const CalcButton& button) {
  // insertText, when set, replaces the caption. The cotg button inserts "cotan" and, being
  // AppendCall, turns "2*" into "2*cotan(".
  const std::string text(button.insertText.empty() ? button.caption : button.insertText);
  switch (button.action) {
    case ButtonAction::Append: break;
    case ButtonAction::AppendCall: return commandLine + text + "(";
    // Only the first character is kept, so the "&&" button adds a single "&".
    case ButtonAction::AppendFirstChar: return commandLine + text.substr(0, 1);
    // The old command line is dropped; for example, clicking "list" leaves just "list".
    case ButtonAction::Replace: return text;
  }
  // Append breaks out of the switch to here, as does any value outside the four enumerators.
  return commandLine + text;
}

}  // namespace calc
