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

// "Go to...": the same syntax for a document position, 64-bit: decimal values
// must fit 64 bits, hexadecimal ones take up to sixteen digits (wrapping to
// negative above 7FFFFFFFFFFFFFFF), and hexadecimal digits may also follow
// "0x" or "x" (either case) or end in "h" (either case), the ways people write
// an address they copied from elsewhere.
std::optional<int64_t> ParseAddress(std::string_view text);

// "Enter new start offset": 64-bit as ParseAddress, where "0x" and "x"
// introduce hexadecimal digits as "$" does.
std::optional<int64_t> ParseStartOffset(std::string_view text);

}  // namespace editor
