#pragma once

#include <string>

namespace engine {

// The two ruler lines: one character per hex column and one per character column.
struct RulerTexts {
  std::string hex;
  std::string chars;

  static RulerTexts Build(int bytesPerRow, int rulerUnit, bool unicodeChars, int numberBase, bool lowerCase);
  // The ruler character of a hex column index (0 = first hex column) or a
  // character column index; a space where the text is shorter than the row.
  char HexAt(int index) const;
  char CharAt(int index) const;
};

}  // namespace engine
