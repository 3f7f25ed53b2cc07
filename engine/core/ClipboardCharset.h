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

// The text of copied bytes up to the first zero byte, as UTF-8. Raises
// EMPDatavisor naming the first byte the set has no character for.
std::string BytesToUtf8Text(TranslationKind kind, const uint8_t* data, size_t count);

// The bytes of a UTF-8 text in the set. Raises EMPDatavisor when the text is
// not UTF-8, or naming the first character the set lacks and how many such
// there are: nothing is replaced behind the user's back.
std::vector<uint8_t> Utf8TextToBytes(TranslationKind kind, std::string_view text);

}  // namespace engine
