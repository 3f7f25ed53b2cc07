#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The calculator panel's category buttons as data, and what a click does
// to the command line.
namespace calc {

// Stored as the button's (negative) image index, so no picture is drawn.
enum TButtonAction : int {
  baAppend = -1,           // append the caption
  baAppendCall = -2,       // append the caption and "("
  baAppendFirstChar = -3,  // append the first character of the caption
  baReplace = -4,          // replace the whole text with the caption
};

struct TCalcButton {
  std::string_view caption;  // "&&" shows as one ampersand
  std::string_view hint;
  int imageIndex = baAppend;
  // What is inserted in place of the caption; empty means the caption.
  std::string_view insertText = {};
};

struct TCalcCategory {
  std::string_view caption;
  uint32_t color;  // 0xRRGGBB
  std::vector<TCalcButton> buttons;
};

const std::vector<TCalcCategory>& CalculatorCategories();

// The command line after a click on `button`.
std::string ApplyButton(const std::string& commandLine, const TCalcButton& button);

}  // namespace calc
