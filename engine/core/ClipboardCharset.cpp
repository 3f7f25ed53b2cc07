/*
 * Converts between document bytes and UTF-8 text for the clipboard. Outgoing bytes pass through
 * the character set's display mapping, or are read as 16-bit units, and are encoded by AppendUtf8.
 * Incoming text is decoded by NextCodePoint and each character is mapped back to the byte that
 * displays it, or written as units. Both directions raise EMPDatavisor rather than substitute a
 * character.
 */
#include "engine/core/ClipboardCharset.h"

#include <array>
#include <cstdio>
#include <optional>

#include "engine/core/EngineErrors.h"
#include "engine/core/TranslationTables.h"

namespace engine {

namespace {

// Standard UTF-8 encoding of 1 to 4 bytes by range, e.g. U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The code point starting at text[at], advancing at; nothing for a malformed,
// overlong or surrogate sequence.
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& at) {
  const auto lead = static_cast<uint8_t>(text[at]);
  int extra = 0;
  char32_t c = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, c = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  // The lead byte and all its continuation bytes must lie inside text.
  if (at + static_cast<size_t>(extra) >= text.size()) return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    const auto next = static_cast<uint8_t>(text[at + static_cast<size_t>(i)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  // Rejects overlong forms (e.g. C0 80 for U+0000), values above U+10FFFF and surrogates; at moves
  // only on success.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  at += static_cast<size_t>(extra) + 1;
  return c;
}

std::string Hex(unsigned value, int digits) {
  char buffer[16];
  // Zero-padded upper-case hex of at least digits digits.
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return buffer;
}

const char* SetName(TranslationKind kind) {
  const char* name = TranslationMenuText(kind);
  // An empty menu text falls back to a generic phrase in messages.
  return *name ? name : "the character set";
}

// The byte that the character field shows as the ANSI character, preferring
// the set's own mapping of it; nothing when no byte shows it.
std::optional<uint8_t> ByteShowing(TranslationKind kind, uint8_t ansi) {
  const TranslationTable* table = nullptr;
  switch (kind) {
    case TranslationKind::Oem850:
    case TranslationKind::Ascii7: table = &OemTable(); break;
    case TranslationKind::Mac: table = &MacTable(); break;
    case TranslationKind::Ebcdic: table = &EbcdicTable(); break;
    case TranslationKind::Custom: table = &CustomTable(); break;
    default: break;
  }
  // Sets without a table here take the ANSI code as the byte; the table's choice is used only if
  // displaying it gives back the same character.
  const uint8_t own = table ? table->fromAnsi[ansi] : ansi;
  if (ByteToDisplay(kind, own, 0) == ansi) return own;
  // Otherwise the lowest byte that displays as the character wins.
  for (int b = 0; b < 256; ++b) {
    if (ByteToDisplay(kind, static_cast<uint8_t>(b), 0) == ansi) return static_cast<uint8_t>(b);
  }
  return std::nullopt;
}

// ASCII 7 bit shows nothing for its upper half; every other set shows a character for every byte.
bool HasCharacter(TranslationKind kind, uint8_t b) { return kind != TranslationKind::Ascii7 || b < 0x80; }

void AppendUnit(std::vector<uint8_t>& out, char16_t unit, bool bigEndian) {
  out.push_back(static_cast<uint8_t>(bigEndian ? unit >> 8 : unit & 0xFF));
  out.push_back(static_cast<uint8_t>(bigEndian ? unit & 0xFF : unit >> 8));
}

std::string UnitsToUtf8Text(const uint8_t* data, size_t count, bool bigEndian) {
  std::string text;
  const auto unitAt = [&](size_t i) -> char16_t {
    return bigEndian ? static_cast<char16_t>(data[i] << 8 | data[i + 1]) : static_cast<char16_t>(data[i + 1] << 8 | data[i]);
  };
  // A trailing odd byte never forms a unit and is skipped.
  for (size_t i = 0; i + 1 < count; i += 2) {
    const char16_t unit = unitAt(i);
    if (unit == 0) break;
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      // A high surrogate needs a low one in the next unit; e.g. D83D DE00 combines to 0x10000 +
      // (0x3D << 10) + 0x200 = U+1F600.
      const char16_t low = i + 3 < count ? unitAt(i + 2) : 0;
      if (unit > 0xDBFF || low < 0xDC00 || low > 0xDFFF) {
        throw EMPDatavisor("The unit " + Hex(unit, 4) + " at byte " + std::to_string(i) +
                           " of the selection is half a character; it was copied without text.");
      }
      AppendUtf8(text, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
      // Together with the loop's step this skips both units of the pair.
      i += 2;
    } else {
      AppendUtf8(text, unit);
    }
  }
  return text;
}

}  // namespace

std::string BytesToUtf8Text(const TextCharset& charset, const uint8_t* data, size_t count) {
  if (charset.unicode) return UnitsToUtf8Text(data, count, charset.bigEndian);
  const TranslationKind kind = charset.kind;
  std::string text;
  // Stops at the first zero byte; the displayed character is taken as ANSI and converted to
  // Unicode.
  for (size_t i = 0; i < count && data[i] != 0; ++i) {
    if (!HasCharacter(kind, data[i])) {
      throw EMPDatavisor("Byte " + Hex(data[i], 2) + " at " + std::to_string(i) + " of the selection has no character in " +
                         SetName(kind) + "; it was copied without text.");
    }
    AppendUtf8(text, AnsiToUnicode(ByteToDisplay(kind, data[i], 0)));
  }
  return text;
}

std::vector<uint8_t> Utf8TextToBytes(const TextCharset& charset, std::string_view text) {
  const TranslationKind kind = charset.kind;
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size());
  size_t lacking = 0;
  std::string first;
  size_t characters = 0;
  // A malformed sequence stops the whole paste at once, while missing characters are counted over
  // the whole text so the message can give their number.
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    const std::optional<char32_t> c = NextCodePoint(text, at);
    if (!c) {
      throw EMPDatavisor("The pasted text is not UTF-8 (byte " + Hex(static_cast<uint8_t>(text[start]), 2) +
                         " at " + std::to_string(start) + "); nothing was pasted.");
    }
    ++characters;
    if (charset.unicode) {
      // Every character has units: one, or a surrogate pair beyond the first plane.
      if (*c < 0x10000) {
        AppendUnit(bytes, static_cast<char16_t>(*c), charset.bigEndian);
      } else {
        // E.g. U+1F600: 0xF600 >> 10 = 0x3D gives D83D, and 0xF600 & 0x3FF = 0x200 gives DE00.
        AppendUnit(bytes, static_cast<char16_t>(0xD800 + ((*c - 0x10000) >> 10)), charset.bigEndian);
        AppendUnit(bytes, static_cast<char16_t>(0xDC00 + ((*c - 0x10000) & 0x3FF)), charset.bigEndian);
      }
      continue;
    }
    const std::optional<uint8_t> ansi = UnicodeToAnsi(*c);
    const std::optional<uint8_t> b = ansi ? ByteShowing(kind, *ansi) : std::nullopt;
    if (b) {
      bytes.push_back(*b);
    } else if (lacking++ == 0) {
      first = "\"" + std::string(text.substr(start, at - start)) + "\" (U+" + Hex(static_cast<unsigned>(*c), 4) +
              ") at character " + std::to_string(characters);
    }
  }
  if (lacking > 0) {
    throw EMPDatavisor("The pasted text holds " + std::to_string(lacking) + " character" + (lacking > 1 ? "s" : "") +
                       " that " + SetName(kind) + " lacks, the first " + first + "; nothing was pasted.");
  }
  return bytes;
}

}  // namespace engine
