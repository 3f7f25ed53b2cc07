#include "engine/core/WarningText.h"

#include <algorithm>

namespace engine {

namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Keeps both ends of a long warning (its start and the name's end), cutting
// at character boundaries so the text stays valid UTF-8.
std::string Shorten(const std::string& warning) {
  if (warning.size() <= kMaxWarningBytes) return warning;
  size_t head = kMaxWarningBytes / 2;
  while (head > 0 && IsUtf8Continuation(warning[head])) --head;
  size_t tail = warning.size() - kMaxWarningBytes / 2;
  while (tail < warning.size() && IsUtf8Continuation(warning[tail])) ++tail;
  return warning.substr(0, head) + "..." + warning.substr(tail);
}

}  // namespace

std::string JoinWarnings(const std::vector<std::string>& warnings) {
  std::string text;
  const size_t shown = std::min(warnings.size(), kMaxWarningsShown);
  for (size_t i = 0; i < shown; ++i) {
    if (i > 0) text += '\n';
    text += Shorten(warnings[i]);
  }
  if (warnings.size() > shown) text += "\n(" + std::to_string(warnings.size() - shown) + " more not shown)";
  return text;
}

}  // namespace engine
