/*
 * Tests character-set translation: the table pairs for the Mac, EBCDIC, custom and OEM 850 sets,
 * and the best-fit bytes for characters one set lacks. It also covers single-byte display and
 * typing, buffer conversion, the range helpers on a MemoryStream, ConvertRange with its undo
 * callback, and the captions. A set's fromAnsi table maps ANSI (Windows-1252) to the set, and
 * toAnsi maps back; conversion between two sets passes through ANSI.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <vector>

#include "engine/core/EngineErrors.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Translation.h"
#include "engine/core/TranslationCodePages.h"
#include "engine/core/TranslationTables.h"

using namespace engine;

namespace {

// All 256 byte values in order, so a conversion covers every table entry.
std::vector<uint8_t> AllBytes() {
  std::vector<uint8_t> bytes(256);
  std::iota(bytes.begin(), bytes.end(), 0);
  return bytes;
}

// The stream is sized first, then written from offset 0.
void Fill(MemoryStream& store, const std::vector<uint8_t>& bytes) {
  store.SetSize(static_cast<int64_t>(bytes.size()));
  store.WriteAt(bytes.data(), 0, static_cast<int64_t>(bytes.size()));
}

std::vector<uint8_t> Contents(const MemoryStream& store) {
  return {store.Memory(), store.Memory() + store.Size()};
}

}  // namespace

TEST(TranslationTables, MacAndEbcdicRoundTripEveryByte) {
  // Each of these tables must be a permutation: toAnsi and fromAnsi undo each other both ways, so
  // no byte is lost. OemTable is left out, since best fit sends several bytes to one.
  for (const TranslationTable* table : {&MacTable(), &EbcdicTable(), &CustomTable()}) {
    for (int b = 0; b < 256; ++b) {
      EXPECT_EQ(table->toAnsi[table->fromAnsi[b]], b);
      EXPECT_EQ(table->fromAnsi[table->toAnsi[b]], b);
    }
  }
  EXPECT_EQ(MacTable().fromAnsi[0xC4], 0x80);  // A with diaeresis
  EXPECT_EQ(MacTable().fromAnsi[0xE9], 0x8E);  // e with acute
  EXPECT_EQ(MacTable().fromAnsi[0x41], 0x41);
  EXPECT_EQ(EbcdicTable().fromAnsi['A'], 0xC1);
  EXPECT_EQ(EbcdicTable().fromAnsi['|'], 0x20);
  EXPECT_EQ(EbcdicTable().toAnsi[0x40], ' ');
}

TEST(TranslationTables, OemCodePageKeepsEveryCharacterBothSetsShare) {
  // Only ANSI bytes whose Unicode character also occurs in code page 850 are checked; for those,
  // the OEM byte must be the same character and must map back.
  const auto& toUnicode1252 = codepages::kWindows1252ToUnicode;
  const auto& toUnicode850 = codepages::kIbm850ToUnicode;
  for (int b = 0; b < 256; ++b) {
    const uint8_t oem = OemTable().fromAnsi[b];
    const bool shared = std::find(toUnicode850.begin(), toUnicode850.end(), toUnicode1252[b]) != toUnicode850.end();
    if (shared) {
      EXPECT_EQ(toUnicode850[oem], toUnicode1252[b]) << "ANSI byte " << b;
      EXPECT_EQ(OemTable().toAnsi[oem], b) << "ANSI byte " << b;
    }
  }
}

TEST(TranslationTables, BestFitForCharactersWithoutCounterpart) {
  // kAnsiToOem covers 1252 characters with no 850 form, which fall back to a near character, or to
  // '?' for undefined bytes; kOemToAnsi covers box drawing and the like, which become ASCII
  // shapes.
  struct Case { const char* what; const std::array<uint8_t, 256>& table; uint8_t from; uint8_t to; };
  const Case cases[] = {
      {"S caron loses its caron", codepages::kAnsiToOem, 0x8A, 'S'},
      {"Y diaeresis (no 850 form) becomes Y", codepages::kAnsiToOem, 0x9F, 'Y'},
      {"left double quote", codepages::kAnsiToOem, 0x93, '"'},
      {"em dash", codepages::kAnsiToOem, 0x97, '-'},
      {"euro sign", codepages::kAnsiToOem, 0x80, 'E'},
      {"bullet becomes the middle dot", codepages::kAnsiToOem, 0x95, 0xFA},
      {"undefined 1252 byte 81", codepages::kAnsiToOem, 0x81, '?'},
      {"undefined 1252 byte 9D", codepages::kAnsiToOem, 0x9D, '?'},
      {"e acute is shared", codepages::kAnsiToOem, 0xE9, 0x82},
      {"box corner", codepages::kOemToAnsi, 0xDA, '+'},
      {"box horizontal", codepages::kOemToAnsi, 0xC4, '-'},
      {"box double vertical", codepages::kOemToAnsi, 0xBA, '|'},
      {"shading", codepages::kOemToAnsi, 0xB1, '#'},
      {"dotless i", codepages::kOemToAnsi, 0xD5, 'i'},
      {"control codes stay", codepages::kOemToAnsi, 0x0A, 0x0A},
  };
  for (const Case& c : cases) EXPECT_EQ(c.table[c.from], c.to) << c.what;
}

TEST(Translation, ByteToDisplay) {
  // The mask byte stands in for control codes found after translation, as EBCDIC 25 shows, and a
  // mask of 0 shows the byte as it is. Under Ascii7 a high byte such as E9 is masked, and kind 6,
  // beyond the known kinds, shows only the mask.
  struct Case { TranslationKind kind; uint8_t byte; uint8_t mask; uint8_t shown; };
  const Case cases[] = {
      {TranslationKind::AsIs, 0x41, '.', 'A'},
      {TranslationKind::AsIs, 0x0A, '.', '.'},
      {TranslationKind::AsIs, 0x0A, 0, 0x0A},     // no mask: shown as it is
      {TranslationKind::AsIs, 0x81, '.', 0x81},   // undefined in 1252, yet not below 32
      {TranslationKind::Oem850, 0x82, '.', 0xE9},   // OEM e acute
      {TranslationKind::Oem850, 0xE9, '.', 0xDA},   // OEM U acute
      {TranslationKind::Oem850, 0xC4, '.', '-'},    // box drawing through best fit
      {TranslationKind::Ascii7, 0xE9, '.', '.'},
      {TranslationKind::Ascii7, 0xE9, '*', '*'},
      {TranslationKind::Ascii7, 0x41, '.', 'A'},
      {TranslationKind::Mac, 0x80, '.', 0xC4},
      {TranslationKind::Ebcdic, 0x40, '.', ' '},
      {TranslationKind::Ebcdic, 0xC1, '.', 'A'},
      {TranslationKind::Ebcdic, 0x25, '.', '.'},     // EBCDIC line feed is a control code
      {TranslationKind::Custom, 0x7E, '.', 0x7E},
      {TranslationKind{6}, 0x41, '.', '.'},
      {TranslationKind{6}, 0x41, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ByteToDisplay(c.kind, c.byte, c.mask), c.shown) << "kind " << int(c.kind) << " byte " << int(c.byte);
  }
}

TEST(Translation, TypedToByteRefusesWhatMapsToControlCodes) {
  // A typed ANSI byte is stored in the set's encoding. nullopt comes back when the result would be
  // a control code, when Ascii7 gets a high byte such as E9, or when the kind is unknown.
  struct Case { TranslationKind kind; uint8_t typed; std::optional<uint8_t> stored; };
  const Case cases[] = {
      {TranslationKind::AsIs, 'A', 'A'},
      {TranslationKind::AsIs, 0x1F, std::nullopt},
      {TranslationKind::Oem850, 0xE9, 0x82},
      {TranslationKind::Oem850, 0x80, 'E'},           // euro sign through best fit
      {TranslationKind::Oem850, 0x1B, std::nullopt},
      {TranslationKind::Ascii7, 0xE9, std::nullopt},
      {TranslationKind::Ascii7, 'z', 'z'},
      {TranslationKind::Mac, 0xE9, 0x8E},
      {TranslationKind::Ebcdic, 'A', 0xC1},
      {TranslationKind::Ebcdic, 0xA1, std::nullopt},   // maps to EBCDIC 15
      {TranslationKind::Custom, 0xFF, 0xFF},
      {TranslationKind{6}, 'A', std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedToByte(c.kind, c.typed), c.stored) << "kind " << int(c.kind) << " typed " << int(c.typed);
  }
}

TEST(Translation, TypedUnicodeGoesThroughWindows1252) {
  EXPECT_EQ(UnicodeToAnsi(U'A'), 'A');
  EXPECT_EQ(UnicodeToAnsi(U'\u20AC'), 0x80);
  EXPECT_EQ(UnicodeToAnsi(U'\u0178'), 0x9F);
  EXPECT_EQ(UnicodeToAnsi(U'\u00E9'), 0xE9);
  EXPECT_EQ(UnicodeToAnsi(U'\u0081'), 0x81);
  EXPECT_EQ(UnicodeToAnsi(U'\u0080'), std::nullopt);  // 1252 puts the euro there
  EXPECT_EQ(UnicodeToAnsi(U'\u0100'), std::nullopt);
  EXPECT_EQ(UnicodeToAnsi(U'\U0001F600'), std::nullopt);
  // Every byte round-trips, including 81, which 1252 leaves undefined.
  for (int b = 0; b < 256; ++b) EXPECT_EQ(UnicodeToAnsi(AnsiToUnicode(static_cast<uint8_t>(b))), b);

  // Typed Unicode goes to 1252 and then to the set, so a character without a 1252 byte is refused.
  EXPECT_EQ(TypedUnicodeToByte(TranslationKind::Oem850, U'\u00E9'), 0x82);
  EXPECT_EQ(TypedUnicodeToByte(TranslationKind::Ebcdic, U'A'), 0xC1);
  EXPECT_EQ(TypedUnicodeToByte(TranslationKind::AsIs, U'\u4E2D'), std::nullopt);
}

TEST(Translation, AnsiToSetAndBackByKind) {
  const std::vector<uint8_t> all = AllBytes();
  // For the three permutation sets, converting all bytes there and back must return them
  // unchanged.
  for (TranslationKind kind : {TranslationKind::Mac, TranslationKind::Ebcdic, TranslationKind::Custom}) {
    std::vector<uint8_t> set(256), back(256);
    AnsiToSet(kind, all.data(), set.data(), 256);
    SetToAnsi(kind, set.data(), back.data(), 256);
    EXPECT_EQ(back, all) << "kind " << int(kind);
  }

  // dest is prefilled with EE so that an untouched buffer shows.
  std::vector<uint8_t> dest(3, 0xEE);
  const uint8_t source[3] = {'A', '|', 0xC4};
  AnsiToSet(TranslationKind::AsIs, source, dest.data(), 3);
  EXPECT_EQ(dest, std::vector<uint8_t>({'A', '|', 0xC4}));

  dest.assign(3, 0xEE);
  AnsiToSet(TranslationKind{6}, source, dest.data(), 3);
  EXPECT_EQ(dest, std::vector<uint8_t>(3, 0xEE)) << "kinds above 5 leave dest alone";

  AnsiToSet(TranslationKind{0x80 | static_cast<uint8_t>(TranslationKind::Ebcdic)}, source, dest.data(), 3);  // only the low 7 bits select
  EXPECT_EQ(dest, std::vector<uint8_t>({0xC1, 0x20, 0x44}));

  // Source and destination may be the same buffer.
  std::vector<uint8_t> inPlace = {0xC1, 0x20};
  SetToAnsi(TranslationKind::Ebcdic, inPlace.data(), inPlace.data(), 2);
  EXPECT_EQ(inPlace, std::vector<uint8_t>({'A', '|'}));

  std::vector<uint8_t> oem = {0xE9, 'x'};
  AnsiToSet(TranslationKind::Ascii7, oem.data(), oem.data(), 2);  // converts like the OEM set
  EXPECT_EQ(oem, std::vector<uint8_t>({0x82, 'x'}));
}

TEST(Translation, RangeHelpersCheckBoundsBeforeChanging) {
  MemoryStream store;
  Fill(store, {'A', 'B', 'C', 'D'});
  // The arguments are start and count: bytes 1 and 2 become EBCDIC, and the ends stay.
  TranslateRangeFromAnsi(store, TranslationKind::Ebcdic, 1, 2);
  EXPECT_EQ(Contents(store), std::vector<uint8_t>({'A', 0xC2, 0xC3, 'D'}));
  TranslateRangeToAnsi(store, TranslationKind::Ebcdic, 1, 2);
  EXPECT_EQ(Contents(store), std::vector<uint8_t>({'A', 'B', 'C', 'D'}));
  TranslateRangeFromAnsi(store, TranslationKind::Ebcdic, 4, 0);  // an empty range at the end is fine

  for (auto helper : {&TranslateRangeFromAnsi, &TranslateRangeToAnsi}) {
    try {
      // Start 2 with count 3 runs one byte past the 4-byte stream, so it is refused with the
      // out-of-bounds message.
      helper(store, TranslationKind::Ebcdic, 2, 3);
      ADD_FAILURE() << "range beyond the data accepted";
    } catch (const EMPDatavisor& e) {
      EXPECT_STREQ(e.what(), kOutOfBoundsMessage);
    }
    EXPECT_THROW(helper(store, TranslationKind::Mac, -1, 2), EMPDatavisor);
    // Neither refused call has changed a byte.
    EXPECT_EQ(Contents(store), std::vector<uint8_t>({'A', 'B', 'C', 'D'}));
  }
  // The range refused above raises nothing under AsIs.
  TranslateRangeFromAnsi(store, TranslationKind::AsIs, 2, 3);  // kind 0 does nothing at all
}

TEST(Translation, ConvertRangeConvertsOnlyTheRangeAndAsksForUndoFirst) {
  MemoryStream store;
  Fill(store, {'A', '|', 0xE9, 'Z'});
  int undoSteps = 0;
  const auto record = [&] {
    EXPECT_EQ(Contents(store), std::vector<uint8_t>({'A', '|', 0xE9, 'Z'})) << "undo sees the old bytes";
    ++undoSteps;
  };
  // ConvertRange takes an inclusive end and names the target set before the source: bytes 0 to 2
  // go from ANSI to EBCDIC, and Z stays. record runs once, before any byte changes.
  EXPECT_TRUE(ConvertRange(store, 0, 2, TranslationKind::Ebcdic, TranslationKind::AsIs, record));
  EXPECT_EQ(undoSteps, 1);
  EXPECT_EQ(Contents(store), std::vector<uint8_t>({0xC1, 0x20, EbcdicTable().fromAnsi[0xE9], 'Z'}));

  // EBCDIC to Mac in one call equals the two steps through ANSI.
  EXPECT_TRUE(ConvertRange(store, 0, 3, TranslationKind::Mac, TranslationKind::Ebcdic, nullptr));
  const uint8_t expectedZ = MacTable().fromAnsi[EbcdicTable().toAnsi['Z']];
  EXPECT_EQ(Contents(store), std::vector<uint8_t>({'A', '|', 0x8E, expectedZ}));
}

TEST(Translation, ConvertRangeIgnoresEmptyEqualAndOutOfRangeRequests) {
  struct Case { const char* what; int32_t start; int32_t end; TranslationKind to; TranslationKind from; };
  // Each case makes ConvertRange return false without calling the undo callback or touching the
  // data; end 4 fails because the end is an inclusive index into a 4-byte stream.
  const Case cases[] = {
      {"same set", 0, 3, TranslationKind::Mac, TranslationKind::Mac},
      {"end before start", 2, 1, TranslationKind::Ebcdic, TranslationKind::AsIs},
      {"end at the size", 0, 4, TranslationKind::Ebcdic, TranslationKind::AsIs},
      {"negative start", -1, 2, TranslationKind::Ebcdic, TranslationKind::AsIs},
  };
  MemoryStream store;
  Fill(store, {'a', 'b', 'c', 'd'});
  for (const Case& c : cases) {
    bool asked = false;
    EXPECT_FALSE(ConvertRange(store, c.start, c.end, c.to, c.from, [&] { asked = true; })) << c.what;
    EXPECT_FALSE(asked) << c.what;
    EXPECT_EQ(Contents(store), std::vector<uint8_t>({'a', 'b', 'c', 'd'})) << c.what;
  }
}

TEST(Translation, ConvertRangeRefusedByUndoLeavesBytes) {
  MemoryStream store;
  Fill(store, {'a', 'b'});
  // An exception from the undo callback propagates, and since the callback runs first, no byte has
  // changed.
  EXPECT_THROW(ConvertRange(store, 0, 1, TranslationKind::Ebcdic, TranslationKind::AsIs, [] { throw EMPDatavisor("Cannot update undo storage"); }),
               EMPDatavisor);
  EXPECT_EQ(Contents(store), std::vector<uint8_t>({'a', 'b'}));
}

TEST(Translation, Captions) {
  // The menu and convert-list captions differ, here in the case of bit, and Custom has no menu
  // caption.
  EXPECT_STREQ(TranslationMenuText(TranslationKind::Ascii7), "ASCII 7 bit");
  EXPECT_STREQ(TranslationConvertListText(TranslationKind::Ascii7), "ASCII 7 Bit");
  EXPECT_STREQ(TranslationMenuText(TranslationKind::Ebcdic), "EBCDIC Codepage 038");
  EXPECT_STREQ(TranslationConvertListText(TranslationKind::Oem850), "OEM Codepage 850");
  EXPECT_STREQ(TranslationMenuText(TranslationKind::Custom), "");
}
