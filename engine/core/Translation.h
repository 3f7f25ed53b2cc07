#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <functional>
#include <optional>

namespace engine {

class MemoryStream;

// Character sets of the character field; the ordinals are those of the
// editor's menus and of the Convert dialog's lists.
enum class TranslationKind : uint8_t { AsIs = 0, Oem850, Ascii7, Mac, Ebcdic, Custom };

inline constexpr const char* kUnicodeTranslationMessage = "Translations cannot be used in unicode mode";

// Menu caption ("ASCII 7 bit") and Convert list caption ("ASCII 7 Bit") of
// ordinals 0-4; empty for any other kind.
const char* TranslationMenuText(TranslationKind kind);
const char* TranslationConvertListText(TranslationKind kind);

// Characters below 32 are not displayable; the field shows the mask instead.
inline constexpr bool IsNonDisplayable(uint8_t ansi) { return ansi < 32; }

// The ANSI character shown for byte b of a document in set kind. A zero
// maskChar shows non-displayable characters as they are.
uint8_t ByteToDisplay(TranslationKind kind, uint8_t b, uint8_t maskChar);

// The byte stored for a typed ANSI character, or nothing when the character
// must be refused (it maps to a non-displayable code).
std::optional<uint8_t> TypedToByte(TranslationKind kind, uint8_t ansiChar);

// Windows-1252 and Unicode. A character without a 1252 form has no ANSI
// code; typing it is refused like a non-displayable one.
char16_t AnsiToUnicode(uint8_t ansi);
std::optional<uint8_t> UnicodeToAnsi(char32_t c);
// A typed Unicode character: to ANSI first, then as TypedToByte.
std::optional<uint8_t> TypedUnicodeToByte(TranslationKind kind, char32_t c);

// Convert count bytes between ANSI and set kind. Only the low 7 bits of the
// ordinal count: AsIs copies, ordinals above 5 leave dest untouched. source and dest
// may be the same buffer.
void AnsiToSet(TranslationKind kind, const uint8_t* source, uint8_t* dest, size_t count);
void SetToAnsi(TranslationKind kind, const uint8_t* source, uint8_t* dest, size_t count);

// The byte store's two range helpers: translate [start, start + count) in
// place. Kind 0 does nothing; a range beyond the data raises
// "Data position/length out of data bounds" before anything changes.
void TranslateRangeFromAnsi(MemoryStream& store, TranslationKind kind, int64_t start, int64_t count);
void TranslateRangeToAnsi(MemoryStream& store, TranslationKind kind, int64_t start, int64_t count);

// Converts bytes in place from set from to set to, in a single pass.
void ConvertBytes(std::span<uint8_t> bytes, TranslationKind to, TranslationKind from);

// Converts the bytes start..end (inclusive) in place from set from to set to,
// in a single pass. Does nothing and returns false when end < start,
// to == from, start < 0 or end lies at or beyond the data. Otherwise calls
// recordUndo (the control records its "Convert" step there; an exception
// leaves the bytes unchanged), converts and returns true.
bool ConvertRange(MemoryStream& store, int32_t start, int32_t end, TranslationKind to, TranslationKind from,
                  const std::function<void()>& recordUndo);

}  // namespace engine
