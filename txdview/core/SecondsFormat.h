#pragma once

#include <cstdint>
#include <string>

namespace txdview {

// Milliseconds as seconds with two to four decimals ("0.00##"), using the
// given decimal separator.
std::string FormatSeconds(int64_t milliseconds, const std::string& decimalSeparator = ".");

}  // namespace txdview
