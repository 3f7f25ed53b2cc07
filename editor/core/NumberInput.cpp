#include "editor/core/NumberInput.h"

#include <cctype>

namespace editor {

namespace {

std::optional<uint32_t> HexValue(std::string_view digits) {
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  uint32_t value = 0;
  for (const char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    const int nibble = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10;
    value = value << 4 | static_cast<uint32_t>(nibble);
  }
  return value;
}

std::optional<int32_t> ParseSigned(std::string_view text, bool xPrefixes, bool hSuffix = false) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string_view rest = text.substr(i);
  std::optional<int64_t> magnitude;
  if (rest.starts_with('$')) {
    if (const auto hex = HexValue(rest.substr(1))) magnitude = static_cast<int32_t>(*hex);
  } else if (xPrefixes && (rest.starts_with("0x") || rest.starts_with("0X"))) {
    if (const auto hex = HexValue(rest.substr(2))) magnitude = static_cast<int32_t>(*hex);
  } else if (xPrefixes && (rest.starts_with('x') || rest.starts_with('X'))) {
    if (const auto hex = HexValue(rest.substr(1))) magnitude = static_cast<int32_t>(*hex);
  } else if (hSuffix && (rest.ends_with('h') || rest.ends_with('H'))) {
    if (const auto hex = HexValue(rest.substr(0, rest.size() - 1))) magnitude = static_cast<int32_t>(*hex);
  } else if (!rest.empty() && rest.size() <= 10) {
    int64_t value = 0;
    for (const char c : rest) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (value > (negative ? int64_t{2147483648} : int64_t{2147483647})) return std::nullopt;
    magnitude = value;
  }
  if (!magnitude) return std::nullopt;
  return static_cast<int32_t>(static_cast<uint32_t>(negative ? -*magnitude : *magnitude));
}

}  // namespace

std::optional<int32_t> ParseInteger(std::string_view text) { return ParseSigned(text, false); }

std::optional<int32_t> ParseAddress(std::string_view text) { return ParseSigned(text, true, true); }

std::optional<int32_t> ParseStartOffset(std::string_view text) { return ParseSigned(text, true); }

}  // namespace editor
