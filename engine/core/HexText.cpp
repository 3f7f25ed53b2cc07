/*
 * Scans the text once, holding a pending high digit until its partner arrives; HexDigitValue
 * returns -1 for non-hex characters, which the loop skips.
 */
#include "engine/core/HexText.h"

namespace engine {

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<uint8_t> HexTextToBytes(std::string_view text, bool swapNibbles) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  int high = -1;
  for (const char c : text) {
    const int digit = HexDigitValue(c);
    if (digit < 0) continue;
    if (high < 0) {
      high = digit;
      continue;
    }
    // Example: "1f" gives 0x1F, or 0xF1 with swapNibbles.
    bytes.push_back(static_cast<uint8_t>(swapNibbles ? (digit << 4) | high : (high << 4) | digit));
    high = -1;
  }
  return bytes;
}

}  // namespace engine
