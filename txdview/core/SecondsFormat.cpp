#include "txdview/core/SecondsFormat.h"

namespace txdview {

std::string FormatSeconds(int64_t milliseconds, const std::string& decimalSeparator) {
  // Whole milliseconds need at most three decimals; the fourth never shows.
  const bool negative = milliseconds < 0;
  const uint64_t ms = negative ? static_cast<uint64_t>(-milliseconds) : static_cast<uint64_t>(milliseconds);
  std::string fraction = std::to_string(ms % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  if (fraction.back() == '0') fraction.pop_back();
  return (negative ? "-" : "") + std::to_string(ms / 1000) + decimalSeparator + fraction;
}

}  // namespace txdview
