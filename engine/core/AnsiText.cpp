#include "engine/core/AnsiText.h"

#include <optional>

#include "engine/core/Translation.h"

namespace engine {

namespace {

constexpr uint8_t kDefaultChar = '?';

// Decodes one UTF-8 character at text[at]; nothing when the sequence is
// malformed (bad lead or continuation byte, overlong form, surrogate, beyond
// U+10FFFF). length tells how many bytes the character took (1 when malformed).
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t at, size_t& length) {
  length = 1;
  const auto lead = static_cast<uint8_t>(text[at]);
  if (lead < 0x80) return lead;
  size_t count;
  char32_t c;
  char32_t lowest;
  if ((lead & 0xE0) == 0xC0) {
    count = 2, c = lead & 0x1F, lowest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    count = 3, c = lead & 0x0F, lowest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    count = 4, c = lead & 0x07, lowest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (at + count > text.size()) return std::nullopt;
  for (size_t k = 1; k < count; ++k) {
    const auto next = static_cast<uint8_t>(text[at + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  length = count;
  return c;
}

}  // namespace

uint8_t AnsiLower(uint8_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<uint8_t>(c + 0x20);
  switch (c) {
    case 0x8A: return 0x9A;  // S with caron
    case 0x8C: return 0x9C;  // ligature OE
    case 0x8E: return 0x9E;  // Z with caron
    case 0x9F: return 0xFF;  // Y with diaeresis
    default: return c;
  }
}

std::vector<uint8_t> Utf8ToAnsi(std::string_view utf8) {
  std::vector<uint8_t> ansi;
  ansi.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    size_t length;
    const std::optional<char32_t> c = DecodeUtf8(utf8, at, length);
    const std::optional<uint8_t> b = c ? UnicodeToAnsi(*c) : std::nullopt;
    ansi.push_back(b.value_or(kDefaultChar));
    at += length;
  }
  return ansi;
}

}  // namespace engine
