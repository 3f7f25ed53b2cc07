/*
 * Builds the two ruler lines of the hex view. For each group of rulerUnit bytes it writes the
 * group's index in numberBase, fitted to the group's width in both lines, and then sets the letter
 * case of both texts.
 */
#include "engine/core/RulerTexts.h"

#include <cctype>

#include "engine/core/OffsetFormat.h"

namespace engine {

RulerTexts RulerTexts::Build(int bytesPerRow, int rulerUnit, bool unicodeChars, int numberBase, bool lowerCase) {
  RulerTexts out;
  const int u = rulerUnit < 1 ? 1 : rulerUnit;
  const size_t hexWidth = static_cast<size_t>(2 * u);
  // A group has two hex columns per byte. It has one character column per byte, or one per two
  // bytes in unicode mode, and never fewer than one: a unit of 4 gets 8 hex columns and 2
  // character columns in unicode mode.
  const size_t charWidth = static_cast<size_t>(unicodeChars ? (u / 2 < 1 ? 1 : u / 2) : u);
  for (int i = 0; i < bytesPerRow / u; ++i) {
    const std::string number = ToRadix(static_cast<uint64_t>(i), numberBase, 1);
    // A number longer than the width keeps only its last digits. A shorter one is padded with
    // zeros in the hex line and with spaces in the character line.
    out.hex += number.size() >= hexWidth ? number.substr(number.size() - hexWidth)
                                         : std::string(hexWidth - number.size(), '0') + number;
    out.chars += number.size() >= charWidth ? number.substr(number.size() - charWidth)
                                            : std::string(charWidth - number.size(), ' ') + number;
  }
  for (std::string* text : {&out.hex, &out.chars}) {
    for (char& ch : *text) {
      const auto c = static_cast<unsigned char>(ch);
      ch = static_cast<char>(lowerCase ? std::tolower(c) : std::toupper(c));
    }
  }
  return out;
}

char RulerTexts::HexAt(int index) const {
  return index >= 0 && static_cast<size_t>(index) < hex.size() ? hex[static_cast<size_t>(index)] : ' ';
}

char RulerTexts::CharAt(int index) const {
  return index >= 0 && static_cast<size_t>(index) < chars.size() ? chars[static_cast<size_t>(index)] : ' ';
}

}  // namespace engine
