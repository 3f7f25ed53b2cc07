/*
 * Builds and splits the calculator panel's history lines and formats result numbers for them. A
 * line is the kind's decimal number, the separator character, then the text. SplitHistoryLine cuts
 * at the first separator only, so text that itself holds separators comes back whole. The decimal
 * formatters take the decimal separator as a string and put it in place of the point.
 */
#include "calc/core/CalcHistory.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace calc {

std::string MakeHistoryLine(LineKind kind, const std::string& text) {
  return std::to_string(static_cast<int>(kind)) + kLineSeparator + text;
}

void SplitHistoryLine(const std::string& line, LineKind& kind, std::string& text) {
  const size_t sep = line.find(kLineSeparator);
  if (sep == std::string::npos) {
    kind = LineKind{0};
    text = line;
    return;
  }
  // std::atoi reads no digits from a prefix like "x", so such a line gets kind 0.
  kind = static_cast<LineKind>(std::atoi(line.substr(0, sep).c_str()));
  text = line.substr(sep + 1);
}

std::string FormatGeneral(double value, const std::string& decimalSeparator) {
  if (value == 0) return "0";
  // Rounding to 15 significant digits first: 9.9999999999999999e14 becomes
  // 1E15 and takes its exponent from the rounded digits.
  char buffer[40];
  // "%.14e" gives one digit, a point, 14 more digits and an exponent, so 1234.5 prints as
  // "1.23450000000000e+03".
  std::snprintf(buffer, sizeof buffer, "%.14e", value);
  std::string text = buffer;
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  const size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  // The point is dropped and, after the zeros are stripped below, 1234.5 leaves digits "12345"
  // with exponent 3.
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  // The bounds are on the exponent, so 0.00001 (exponent -5) is still written as "0.00001" and
  // 0.000001 becomes "1E-6".
  if (exponent >= 15 || exponent < -5) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += decimalSeparator + digits.substr(1);
    out += "E" + std::to_string(exponent);
  } else if (exponent >= 0) {
    // For exponent 3 there are 4 integer digits: "12345" becomes "1234", the separator and "5".
    const auto integerDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
      // 1500 has digits "15" and exponent 3, so two zeros are padded to give "1500".
      out += digits + std::string(integerDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, integerDigits) + decimalSeparator + digits.substr(integerDigits);
    }
  } else {
    // 0.00125 has exponent -3: "0", the separator, two zeros, then "125".
    out += "0" + decimalSeparator + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

std::string FormatFixed2(double value, const std::string& decimalSeparator) {
  // The first call only measures; the string gets room for the NUL that snprintf writes, and the
  // NUL is cut off afterwards.
  const int size = std::snprintf(nullptr, 0, "%.2f", value);
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.2f", value);
  text.resize(static_cast<size_t>(size));
  const size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, decimalSeparator);
  return text;
}

std::string FormatHex64(int64_t value) {
  char buffer[20];
  // A negative value cast to uint64_t prints its 16 two's-complement digits, which still fits the
  // 20-byte buffer with its NUL.
  std::snprintf(buffer, sizeof buffer, "%" PRIX64, static_cast<uint64_t>(value));
  return buffer;
}

}  // namespace calc
