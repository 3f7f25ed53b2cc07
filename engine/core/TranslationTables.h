#pragma once

#include <array>
#include <cstdint>

namespace engine {

// A character set as a pair of 256-byte halves: ANSI code to the set's code,
// and the set's code back to ANSI.
struct TranslationTable {
  std::array<uint8_t, 256> fromAnsi;
  std::array<uint8_t, 256> toAnsi;
};

// Macintosh and EBCDIC: both halves are permutations, each the inverse of the
// other, so converting there and back is lossless.
const TranslationTable& MacTable();
const TranslationTable& EbcdicTable();
// The OEM code page 850 against ANSI; lossy where best fit was needed.
const TranslationTable& OemTable();
// The custom pair: identity in both halves, shared by every document and
// never changed while the program runs.
const TranslationTable& CustomTable();

}  // namespace engine
