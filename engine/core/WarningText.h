#pragma once

#include <string>
#include <vector>

namespace engine {

// Most warnings, and most bytes of one warning, that one message box shows;
// a box taller or wider than the screen would hide its own OK button.
constexpr size_t kMaxWarningsShown = 20;
constexpr size_t kMaxWarningBytes = 600;

// The warnings of one batch as the text of one box: one per line, in order.
// Past kMaxWarningsShown, a last line tells how many more there were; a
// warning longer than kMaxWarningBytes is cut in its middle, marked "...".
std::string JoinWarnings(const std::vector<std::string>& warnings);

}  // namespace engine
