#pragma once

#include <cstdint>
#include <string>

// The calculator panel's history lines and the number texts they show.
namespace calc {

// Kinds of history line; the number is stored in the line and picks its
// icon and colours, so the values must not change.
enum class LineKind : int {
  Error = 2,
  Variables = 3,
  Input = 4,
  Decimal = 5,
  Hex = 6,
  Binary = 7,
};

inline constexpr char kLineSeparator = '\x02';

// "<kind>" + separator + text.
std::string MakeHistoryLine(LineKind kind, const std::string& text);
// Splits at the first separator; a line without one has kind 0 and is all
// text. The kind is whatever number the line holds, known or not.
void SplitHistoryLine(const std::string& line, LineKind& kind, std::string& text);

// Up to 15 significant digits, trailing zeros removed; scientific (1E20,
// 1.5E-6) when the integer part has more than 15 digits or the magnitude
// is below 0.00001.
std::string FormatGeneral(double value, const std::string& decimalSeparator);
// Fixed notation with two decimals.
std::string FormatFixed2(double value, const std::string& decimalSeparator);
// Upper-case hexadecimal without leading zeros; negative values as their
// 16-digit two's complement.
std::string FormatHex64(int64_t value);

}  // namespace calc
