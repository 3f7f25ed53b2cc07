#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace editor {

// The integer syntax of the editor's one-line prompts: optional leading
// blanks, an optional sign, then decimal digits or hexadecimal digits after
// "$". Decimal values must fit 32 bits; hexadecimal ones take up to eight
// digits and wrap to negative above 7FFFFFFF. Anything else is not a number.
std::optional<int32_t> ParseInteger(std::string_view text);

// "Go to...": a text holding an X (either case) is read as hexadecimal from
// its third character on, since its first two are taken to be "0x" ("x1F" is
// therefore F); any other text as ParseInteger.
std::optional<int32_t> ParseAddress(std::string_view text);

// "Enter new start offset": ParseInteger, where "0x" and "x" introduce
// hexadecimal digits as "$" does.
std::optional<int32_t> ParseStartOffset(std::string_view text);

}  // namespace editor
