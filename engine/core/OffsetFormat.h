#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Where the unit of an offset format comes from.
enum class OffsetUnitSource { Explicit, Row, Column, Default };

// A parsed offset format such as "-!10:0x|": unit, digit count, radix, prefix
// and suffix. Parsed once when set, applied to every row.
struct OffsetFormat {
  bool empty = true;
  bool autoDigits = false;
  OffsetUnitSource unitSource = OffsetUnitSource::Default;
  int64_t unit = 1;
  int minDigits = 1;
  int radix = 16;
  std::string prefix;
  std::string suffix;

  // Raises EMPDatavisor with the format's message when the text is malformed.
  static OffsetFormat Parse(const std::string& text, int bytesPerRow, int bytesPerColumn, int rulerUnit);

  // Follows the layout value the unit is taken from.
  void UpdateUnit(int bytesPerRow, int bytesPerColumn, int rulerUnit);
  // With automatic digits, sizes the digit count for the largest row offset.
  void FitDigits(int64_t lastRowOffset);
  // The text for a row starting at position; empty for an empty format.
  std::string Format(int64_t position, bool lowerCase) const;
};

// Digits of value in radix 2..16, upper case, padded with '0' to minDigits.
std::string ToRadix(uint64_t value, int radix, int minDigits);

}  // namespace engine
