/*
 * Parses the prompts' integers into the bits of a 32- or 64-bit value. ParseBits skips blanks and
 * a sign, then picks hexadecimal by "$", the optional x-prefixes or the h-suffix, and otherwise
 * reads range-checked decimal digits. It negates in unsigned arithmetic. The public functions
 * choose the syntax and cast the bits to their signed type.
 */
#include "editor/core/NumberInput.h"

#include <cctype>

namespace editor {

namespace {

// What one prompt's numbers look like besides the common syntax.
struct Syntax {
  int bits = 32;  // 32 or 64: the width the value must fit
  bool xPrefixes = false;
  bool hSuffix = false;
};

// Allows at most bits/4 digits (8 or 16), so the shift never loses bits; an empty digit string
// fails.
std::optional<uint64_t> HexValue(std::string_view digits, int bits) {
  if (digits.empty() || digits.size() > static_cast<size_t>(bits / 4)) return std::nullopt;
  uint64_t value = 0;
  for (const char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    const int nibble = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10;
    value = value << 4 | static_cast<uint64_t>(nibble);
  }
  return value;
}

// The value as its bits of the given width read as a signed number; hexadecimal
// magnitudes wrap this way, and negating works on the same bits.
std::optional<uint64_t> ParseBits(std::string_view text, const Syntax& syntax) {
  // Only spaces count as blanks, and nothing may follow the digits, so "12 " fails.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string_view rest = text.substr(i);
  std::optional<uint64_t> magnitude;
  // The forms are tried in this order, so "0x10h" is read as "0x" followed by the digits "10h",
  // and it fails.
  if (rest.starts_with('$')) {
    magnitude = HexValue(rest.substr(1), syntax.bits);
  } else if (syntax.xPrefixes && (rest.starts_with("0x") || rest.starts_with("0X"))) {
    magnitude = HexValue(rest.substr(2), syntax.bits);
  } else if (syntax.xPrefixes && (rest.starts_with('x') || rest.starts_with('X'))) {
    magnitude = HexValue(rest.substr(1), syntax.bits);
  } else if (syntax.hSuffix && (rest.ends_with('h') || rest.ends_with('H'))) {
    magnitude = HexValue(rest.substr(0, rest.size() - 1), syntax.bits);
  } else if (!rest.empty()) {
    // For 32 bits the limit is 2147483647, or 2147483648 with a minus sign, so "-2147483648"
    // parses and "2147483648" does not.
    const uint64_t highest = uint64_t{1} << (syntax.bits - 1);  // the magnitude of the most negative value
    const uint64_t limit = negative ? highest : highest - 1;
    uint64_t value = 0;
    for (const char c : rest) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      const auto digit = static_cast<uint64_t>(c - '0');
      // Checks before multiplying: with limit 2147483647, value 214748364 and digit 8, (2147483647
      // - 8) / 10 is 214748363, so the digit is refused.
      if (value > (limit - digit) / 10) return std::nullopt;
      value = value * 10 + digit;
    }
    magnitude = value;
  }
  if (!magnitude) return std::nullopt;
  // Negation wraps in 64 bits. "-$FFFFFFFF" in ParseInteger keeps the low 32 bits of
  // 0xFFFFFFFF00000001, which is 1.
  return negative ? uint64_t{0} - *magnitude : *magnitude;
}

std::optional<int64_t> Parse64(std::string_view text, const Syntax& syntax) {
  const std::optional<uint64_t> bits = ParseBits(text, syntax);
  if (!bits) return std::nullopt;
  return static_cast<int64_t>(*bits);
}

}  // namespace

std::optional<int32_t> ParseInteger(std::string_view text) {
  const std::optional<uint64_t> bits = ParseBits(text, {.bits = 32});
  if (!bits) return std::nullopt;
  // Only the low 32 bits are kept, so "$FFFFFFFF" becomes -1.
  return static_cast<int32_t>(static_cast<uint32_t>(*bits));
}

std::optional<int64_t> ParseAddress(std::string_view text) {
  return Parse64(text, {.bits = 64, .xPrefixes = true, .hSuffix = true});
}

std::optional<int64_t> ParseStartOffset(std::string_view text) {
  return Parse64(text, {.bits = 64, .xPrefixes = true});
}

}  // namespace editor
