/*
 * Turns search bytes into the bytes and the per-byte lookup table that a pattern search compares
 * against. It does so by case folding, translating into the document's character set and, in
 * unicode mode, widening to UTF-16 units.
 */
#include "engine/core/SearchPattern.h"

#include "engine/core/AnsiText.h"

namespace engine {

ByteTable IdentityTable() {
  ByteTable table;
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
  return table;
}

ByteTable FoldingTable(TranslationKind translation) {
  ByteTable table = IdentityTable();
  const bool translated = translation != TranslationKind::AsIs;
  if (translated) SetToAnsi(translation, table.data(), table.data(), table.size());
  // Without translation this is just AnsiLower of each byte value. With translation the bytes are
  // lowered while they hold ANSI values.
  for (uint8_t& entry : table) entry = AnsiLower(entry);
  if (translated) AnsiToSet(translation, table.data(), table.data(), table.size());
  return table;
}

SearchPattern PreparePattern(std::span<const uint8_t> pattern, bool ignoreCase, bool isText,
                             const DisplaySettings& display) {
  SearchPattern prepared{.bytes = {}, .table = IdentityTable()};
  if (pattern.empty()) return prepared;
  std::vector<uint8_t> bytes(pattern.begin(), pattern.end());
  if (ignoreCase) {
    for (uint8_t& b : bytes) b = AnsiLower(b);
  }
  // Case is folded before translation because AnsiLower works on ANSI bytes, not on bytes of the
  // document's set.
  if (isText && display.translation != TranslationKind::AsIs) {
    AnsiToSet(display.translation, bytes.data(), bytes.data(), bytes.size());
  }
  if (isText && display.unicodeChars) {
    prepared.bytes.reserve(bytes.size() * 2);
    for (const uint8_t b : bytes) {
      const char16_t unit = AnsiToUnicode(b);
      const auto low = static_cast<uint8_t>(unit & 0xFF);
      const auto high = static_cast<uint8_t>(unit >> 8);
      // Each character becomes two bytes, so a 3-byte pattern grows to 6 bytes in the order the
      // document stores its units.
      prepared.bytes.push_back(display.unicodeBigEndian ? high : low);
      prepared.bytes.push_back(display.unicodeBigEndian ? low : high);
    }
  } else {
    prepared.bytes = std::move(bytes);
  }
  if (ignoreCase) prepared.table = FoldingTable(display.translation);
  return prepared;
}

}  // namespace engine
