#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Translation.h"

namespace engine {

// The desktop's text types carry UTF-8, while the document's bytes are
// characters of its character set. These convert between the two so that the
// text another program receives reads as the character field shows it, and
// pasted text becomes the bytes that show its characters.

// What the character field shows: bytes of a character set, or in Unicode
// mode 16-bit units (low byte first unless bigEndian).
struct TextCharset {
  TextCharset(TranslationKind set = TranslationKind::AsIs, bool unicodeUnits = false, bool unitsBigEndian = false)
      : kind(set), unicode(unicodeUnits), bigEndian(unitsBigEndian) {}
  TranslationKind kind;
  bool unicode;
  bool bigEndian;
};

// The text of copied bytes up to the first zero byte (zero unit), as UTF-8;
// an odd last byte of Unicode units is left out. Raises EMPDatavisor naming
// the first byte (or lone surrogate) that has no character.
std::string BytesToUtf8Text(const TextCharset& charset, const uint8_t* data, size_t count);

// The bytes of a UTF-8 text in the set, or as Unicode units. Raises
// EMPDatavisor when the text is not UTF-8, or naming the first character the
// set lacks and how many such there are: nothing is replaced behind the
// user's back.
std::vector<uint8_t> Utf8TextToBytes(const TextCharset& charset, std::string_view text);

}  // namespace engine
