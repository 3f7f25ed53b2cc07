#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// The control's text is ANSI, i.e. Windows-1252.

// Lower case of one ANSI character, as the Windows platform lowers it: the
// 1252 character whose Unicode is the simple lower case of this one's, when
// 1252 has it (A-Z, C0-DE except the multiplication sign D7, and the four
// letters 8A, 8C, 8E, 9F whose small forms are 9A, 9C, 9E, FF). Every other
// character is returned unchanged.
uint8_t AnsiLower(uint8_t c);

// The ANSI bytes of a UTF-8 text (what the Qt dialogs hand over). A character
// that 1252 lacks becomes '?', one per character, as the Windows conversion
// with its default character does; so does each byte of a malformed UTF-8
// sequence.
std::vector<uint8_t> Utf8ToAnsi(std::string_view utf8);

}  // namespace engine
