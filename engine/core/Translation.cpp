/*
 * Converts bytes between ANSI (Windows-1252) and the character sets of the character field, using
 * each set's pair of 256-byte tables. The bulk paths all go through Translate and Apply: the kind
 * is masked to its low 7 bits, AsIs copies, kinds without a table change nothing, and the rest
 * look each byte up in one table half. The per-character paths switch on the unmasked kind and add
 * the display and typing rules. ConvertBytes folds two directions into one table, so a range is
 * rewritten in a single pass.
 */
#include "engine/core/Translation.h"

#include <array>
#include <cstring>

#include "engine/core/EngineErrors.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/TranslationCodePages.h"
#include "engine/core/TranslationTables.h"

namespace engine {

namespace {

using Half = std::array<uint8_t, 256>;

// The table pair of kinds 1 to 5; nothing for the others.
// Only the low 7 bits of a kind's ordinal select the set.
TranslationKind Masked(TranslationKind kind) {
  // The top bit is dropped, so ordinal 0x83 acts as Mac (3) and 0x80 as AsIs; ordinals 6 to 127
  // still reach TableOf and get no table.
  return static_cast<TranslationKind>(static_cast<uint8_t>(kind) & 0x7F);
}

const TranslationTable* TableOf(TranslationKind kind) {
  // Oem850 and Ascii7 share the OEM table here, so the bulk translations give Ascii7 the full OEM
  // mapping; only ByteToDisplay and TypedToByte cut it to 7 bits.
  switch (kind) {
    case TranslationKind::Oem850:
    case TranslationKind::Ascii7: return &OemTable();
    case TranslationKind::Mac: return &MacTable();
    case TranslationKind::Ebcdic: return &EbcdicTable();
    case TranslationKind::Custom: return &CustomTable();
    default: return nullptr;
  }
}

void Apply(const Half& half, const uint8_t* source, uint8_t* dest, size_t count) {
  // Eight bytes per load and store; the lookups themselves stay one per byte.
  size_t i = 0;
  // Byte k is taken from and put back at the same shift, so the machine's byte order does not
  // change the result. A whole block is read before it is written, so source and dest may be the
  // same buffer. Example: count 13 runs one block of 8, then the tail loop does the last 5.
  for (; i + 8 <= count; i += 8) {
    uint64_t in;
    std::memcpy(&in, source + i, 8);
    uint64_t out = 0;
    for (int k = 0; k < 8; ++k) out |= uint64_t{half[(in >> (8 * k)) & 0xFF]} << (8 * k);
    std::memcpy(dest + i, &out, 8);
  }
  for (; i < count; ++i) dest[i] = half[source[i]];
}

void Translate(TranslationKind kind, bool fromAnsi, const uint8_t* source, uint8_t* dest, size_t count) {
  kind = Masked(kind);
  if (kind == TranslationKind::AsIs) {
    // memmove because the buffers may overlap; an in-place call copies nothing.
    if (source != dest && count > 0) std::memmove(dest, source, count);
    return;
  }
  const TranslationTable* table = TableOf(kind);
  // Masked ordinals 6 to 127 have no table, so dest is left as it was.
  if (!table) return;
  Apply(fromAnsi ? table->fromAnsi : table->toAnsi, source, dest, count);
}

// What the in-place range helper does to each byte for one direction.
Half RangeHalf(TranslationKind kind, bool fromAnsi) {
  Half half;
  // Identity first, so AsIs and kinds without a table pass bytes through unchanged when
  // ConvertBytes folds the halves.
  for (int i = 0; i < 256; ++i) half[i] = static_cast<uint8_t>(i);
  const TranslationTable* table = Masked(kind) == TranslationKind::AsIs ? nullptr : TableOf(Masked(kind));
  if (table) half = fromAnsi ? table->fromAnsi : table->toAnsi;
  return half;
}

void TranslateRange(MemoryStream& store, TranslationKind kind, int64_t start, int64_t count, bool fromAnsi) {
  // The unmasked kind is tested here. An ordinal such as 0x80 passes this test, and Translate then
  // masks it to AsIs, which does nothing in place.
  if (kind == TranslationKind::AsIs) return;
  // Both bound checks run before the pointer is formed, so a rejected range leaves every byte as
  // it was.
  store.CheckRange(start + count);
  if (start < 0 || count < 0) throw EMPDatavisor(kOutOfBoundsMessage);
  uint8_t* bytes = store.Memory() + start;
  Translate(kind, fromAnsi, bytes, bytes, static_cast<size_t>(count));
}

}  // namespace

const char* TranslationMenuText(TranslationKind kind) {
  static constexpr const char* kTexts[] = {"ANSI", "OEM Codepage 850", "ASCII 7 bit", "MAC",
                                           "EBCDIC Codepage 038"};
  const auto ordinal = static_cast<uint8_t>(kind);
  // Custom (ordinal 5) gets the empty string here, as any larger ordinal does.
  return ordinal < 5 ? kTexts[ordinal] : "";
}

const char* TranslationConvertListText(TranslationKind kind) {
  return kind == TranslationKind::Ascii7 ? "ASCII 7 Bit" : TranslationMenuText(kind);
}

uint8_t ByteToDisplay(TranslationKind kind, uint8_t b, uint8_t maskChar) {
  uint8_t shown;
  switch (kind) {
    case TranslationKind::AsIs: shown = b; break;
    case TranslationKind::Oem850: shown = OemTable().toAnsi[b]; break;
    // Example: for Ascii7, b = 0xC4 shows maskChar whatever the OEM table holds; bytes below 0x80
    // go through the OEM table.
    case TranslationKind::Ascii7: shown = b >= 0x80 ? maskChar : OemTable().toAnsi[b]; break;
    case TranslationKind::Mac:
    case TranslationKind::Ebcdic:
    case TranslationKind::Custom: shown = TableOf(kind)->toAnsi[b]; break;
    default: shown = maskChar; break;
  }
  // The test is made on the shown ANSI character, after the lookup, not on the stored byte.
  if (maskChar != 0 && IsNonDisplayable(shown)) shown = maskChar;
  return shown;
}

std::optional<uint8_t> TypedToByte(TranslationKind kind, uint8_t c) {
  uint8_t b = 0;
  switch (kind) {
    case TranslationKind::AsIs: b = c; break;
    // A control character typed in Oem850 becomes 0, which the check below refuses; Ascii7 also
    // refuses anything from 128 up.
    case TranslationKind::Oem850: b = c > 31 ? OemTable().fromAnsi[c] : 0; break;
    case TranslationKind::Ascii7: b = c > 31 && c < 128 ? OemTable().fromAnsi[c] : 0; break;
    case TranslationKind::Mac:
    case TranslationKind::Ebcdic:
    case TranslationKind::Custom: b = TableOf(kind)->fromAnsi[c]; break;
    default: b = 0; break;
  }
  // The refusal tests the byte that would be stored, so a printable typed character is also
  // refused when its set maps it below 32.
  if (IsNonDisplayable(b)) return std::nullopt;
  return b;
}

char16_t AnsiToUnicode(uint8_t ansi) { return codepages::kWindows1252ToUnicode[ansi]; }

std::optional<uint8_t> UnicodeToAnsi(char32_t c) {
  // Only 80-9F differ from Latin-1; they are searched, the rest is direct.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<uint8_t>(c);
  // Only these 32 table entries are searched. Any character above 0xFF that none of them holds has
  // no ANSI code.
  for (int b = 0x80; b < 0xA0; ++b) {
    if (codepages::kWindows1252ToUnicode[b] == c) return static_cast<uint8_t>(b);
  }
  return std::nullopt;
}

std::optional<uint8_t> TypedUnicodeToByte(TranslationKind kind, char32_t c) {
  const std::optional<uint8_t> ansi = UnicodeToAnsi(c);
  if (!ansi) return std::nullopt;
  return TypedToByte(kind, *ansi);
}

void AnsiToSet(TranslationKind kind, const uint8_t* source, uint8_t* dest, size_t count) {
  Translate(kind, true, source, dest, count);
}

void SetToAnsi(TranslationKind kind, const uint8_t* source, uint8_t* dest, size_t count) {
  Translate(kind, false, source, dest, count);
}

void TranslateRangeFromAnsi(MemoryStream& store, TranslationKind kind, int64_t start, int64_t count) {
  TranslateRange(store, kind, start, count, true);
}

void TranslateRangeToAnsi(MemoryStream& store, TranslationKind kind, int64_t start, int64_t count) {
  TranslateRange(store, kind, start, count, false);
}

void ConvertBytes(std::span<uint8_t> bytes, TranslationKind to, TranslationKind from) {
  // Both directions folded into one table: to ANSI from `from`, then from
  // ANSI to `to`, each step skipped for TranslationKind::AsIs as the range helpers do.
  const Half toAnsi = RangeHalf(from, false);
  const Half fromAnsi = RangeHalf(to, true);
  Half combined;
  // Example: converting from Mac to AsIs makes fromAnsi the identity, so combined[i] is Mac's
  // toAnsi[i]. For two non-AsIs sets, ANSI is the pivot between them.
  for (int i = 0; i < 256; ++i) combined[i] = fromAnsi[toAnsi[i]];
  Apply(combined, bytes.data(), bytes.data(), bytes.size());
}

bool ConvertRange(MemoryStream& store, int32_t start, int32_t end, TranslationKind to, TranslationKind from,
                  const std::function<void()>& recordUndo) {
  if (end < start || to == from || start < 0 || end >= store.Size()) return false;
  // The count is computed in 64 bits, so start 0 and end INT32_MAX give 2^31 without overflow.
  const int64_t count = int64_t{end} - start + 1;
  store.CheckRange(start + count);
  // recordUndo runs before any byte changes, so an exception from it leaves the range as it was
  // and propagates.
  if (recordUndo) recordUndo();
  ConvertBytes({store.Memory() + start, static_cast<size_t>(count)}, to, from);
  return true;
}

}  // namespace engine
