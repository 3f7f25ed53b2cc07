#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Translation.h"

namespace engine {

// The document's character display settings that shape a text pattern.
struct DisplaySettings {
  TranslationKind translation = TranslationKind::AsIs;
  bool unicodeChars = false;
  bool unicodeBigEndian = false;
};

using ByteTable = std::array<uint8_t, 256>;

// A pattern ready for PatternSearch: each data byte is looked up in table
// and the result compared with bytes, which are compared as they are.
struct SearchPattern {
  std::vector<uint8_t> bytes;
  ByteTable table;
};

ByteTable IdentityTable();

// Entry i is byte i of the set taken to ANSI, lower-cased as a single ANSI
// character and taken back to the set. Case folding is thus defined on ANSI
// characters, also for translated documents; in unicode mode it folds each
// byte of a UTF-16 unit on its own.
ByteTable FoldingTable(TranslationKind translation);

// Turns pattern bytes (ANSI text, or raw bytes typed as hex) into the bytes
// searched for:
// - ignoreCase lower-cases the whole pattern as ANSI text, also when it is
//   not text (hex bytes then fold as if they were characters);
// - isText translates it into the document's set, then, in unicode mode,
//   widens each character to its UTF-16 unit (through Windows-1252), low
//   byte first or, for big endian, high byte first.
// The table is the folding table with ignoreCase, else the identity. An
// empty pattern stays empty. A replacement is prepared with ignoreCase off.
SearchPattern PreparePattern(std::span<const uint8_t> pattern, bool ignoreCase, bool isText,
                             const DisplaySettings& display);

}  // namespace engine
