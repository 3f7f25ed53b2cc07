#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The calculator panel's category buttons as data, and what a click does
// to the command line.
namespace calc {

// What a click on a category button does to the command line.
enum class ButtonAction {
  Append,           // append the caption
  AppendCall,       // append the caption and "("
  AppendFirstChar,  // append the first character of the caption
  Replace,          // replace the whole text with the caption
};

struct CalcButton {
  std::string_view caption;  // "&&" shows as one ampersand
  std::string_view hint;
  ButtonAction action = ButtonAction::Append;
  // What is inserted in place of the caption; empty means the caption.
  std::string_view insertText = {};
};

struct CalcCategory {
  std::string_view caption;
  uint32_t color;  // 0xRRGGBB
  std::vector<CalcButton> buttons;
};

const std::vector<CalcCategory>& CalculatorCategories();

// The command line after a click on `button`.
std::string ApplyButton(const std::string& commandLine, const CalcButton& button);

}  // namespace calc
