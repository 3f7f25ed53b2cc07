/*
 * Checks, cuts and repairs UTF-8 taken byte for byte from file names. Utf8SequenceLength is the
 * single test of well-formedness, and the other two walk the text with it. Utf8CutPoint treats a
 * stray byte as one character, and ValidUtf8 replaces each stray byte with one U+FFFD.
 */
#include "txdview/core/Utf8Text.h"

#include <algorithm>

namespace txdview {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// The ranges of the second byte rule out overlong forms, surrogates and
// values above U+10FFFF.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = at(i);
  if (c < 0x80) return 1;
  size_t length = 0;
  // These start as the plain continuation range; the lead bytes E0, ED, F0 and F4 narrow it.
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the text counts as no sequence.
  if (i + length > s.size()) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (!IsContinuation(at(i + k))) return 0;
  }
  return length;
}

size_t Utf8CutPoint(std::string_view text, size_t room) {
  size_t cut = 0;
  while (cut < text.size()) {
    // A zero length would stall the loop, so it is raised to 1. A lone 0xE9 then moves the cut by
    // one byte.
    const size_t length = std::max<size_t>(1, Utf8SequenceLength(text, cut));  // a stray byte stands alone
    if (cut + length > room) break;
    cut += length;
  }
  return cut;
}

std::string ValidUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = Utf8SequenceLength(bytes, i);
    // Only the first byte is replaced and skipped; the next byte is checked again as a possible
    // lead byte.
    if (length == 0) {
      out += kReplacement;
      ++i;
    } else {
      out.append(bytes, i, length);
      i += length;
    }
  }
  return out;
}

}  // namespace txdview
