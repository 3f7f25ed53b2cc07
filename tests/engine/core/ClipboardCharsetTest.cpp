/*
 * Checks the conversion between document bytes and UTF-8 clipboard text for each translation kind,
 * and for the 16-bit unit mode in either byte order. Conversion works in both directions and stops
 * at a zero byte or a zero unit. Characters that a set cannot hold, malformed UTF-8 and lone
 * surrogates raise EMPDatavisor instead of being replaced.
 */
#include "engine/core/ClipboardCharset.h"

#include <gtest/gtest.h>

#include "engine/core/EngineErrors.h"

namespace {

using engine::TranslationKind;
using Bytes = std::vector<uint8_t>;

// Converts the whole vector with a translation kind.
std::string TextOf(TranslationKind kind, const Bytes& bytes) {
  return engine::BytesToUtf8Text(kind, bytes.data(), bytes.size());
}

TEST(ClipboardCharset, TextIsWhatTheCharacterFieldShowsAndBack) {
  const struct {
    TranslationKind kind;
    Bytes bytes;
    std::string utf8;
  } cases[] = {
      {TranslationKind::AsIs, {0x63, 0x61, 0x66, 0xE9}, "caf\xC3\xA9"},
      {TranslationKind::AsIs, {0x80, 0x0A, 0x09}, "\xE2\x82\xAC\n\t"},  // Windows-1252 euro; controls stay
      {TranslationKind::Oem850, {0x82, 0x41}, "\xC3\xA9" "A"},
      {TranslationKind::Mac, {0x8E}, "\xC3\xA9"},
      {TranslationKind::Ebcdic, {0xC1, 0x81, 0xF1}, "Aa1"},
      {TranslationKind::Ascii7, {0x41, 0x7A}, "Az"},
  };
  // Each case is checked in both directions, so these bytes survive a round trip through text.
  for (const auto& c : cases) {
    EXPECT_EQ(TextOf(c.kind, c.bytes), c.utf8) << static_cast<int>(c.kind);
    EXPECT_EQ(engine::Utf8TextToBytes(c.kind, c.utf8), c.bytes) << static_cast<int>(c.kind);
  }
  // Bytes after the first zero are dropped from the text.
  EXPECT_EQ(TextOf(TranslationKind::AsIs, {0x41, 0x00, 0x42}), "A") << "text ends at a zero byte";
}

TEST(ClipboardCharset, UnicodeModeCarriesItsUnits) {
  // Unit mode in both byte orders, with no translation of the bytes.
  const engine::TextCharset little(TranslationKind::AsIs, true, false);
  const engine::TextCharset big(TranslationKind::AsIs, true, true);
  const Bytes cafeLittle = {'c', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE};  // "cé" and U+1F600 as a surrogate pair
  const std::string cafe = "c\xC3\xA9\xF0\x9F\x98\x80";
  EXPECT_EQ(engine::BytesToUtf8Text(little, cafeLittle.data(), cafeLittle.size()), cafe);
  EXPECT_EQ(engine::Utf8TextToBytes(little, cafe), cafeLittle);
  // Big endian writes the high byte first: 'A' becomes 0 then 'A', and U+20AC becomes 0x20 then
  // 0xAC.
  EXPECT_EQ(engine::Utf8TextToBytes(big, "A\xE2\x82\xAC"), (Bytes{0, 'A', 0x20, 0xAC}));
  const Bytes stops = {'A', 0, 0, 0, 'B', 0, 'C'};  // a zero unit ends the text, an odd byte is left out
  // The whole buffer stops at the zero unit after 'A'; from offset 4 the three bytes give 'B', and
  // the odd trailing 'C' is dropped.
  EXPECT_EQ(engine::BytesToUtf8Text(little, stops.data(), stops.size()), "A");
  EXPECT_EQ(engine::BytesToUtf8Text(little, stops.data() + 4, 3), "B");
  const Bytes lone = {'A', 0, 0x00, 0xD8, 'B', 0};
  // A high surrogate followed by 'B' has no partner, so the conversion throws.
  EXPECT_THROW(engine::BytesToUtf8Text(little, lone.data(), lone.size()), engine::EMPDatavisor);
}

TEST(ClipboardCharset, EveryByteOfALosslessSetTravelsAsTextAndBack) {
  // Only these three kinds are checked for every byte; byte 0 is skipped because text ends at a
  // zero.
  for (const TranslationKind kind : {TranslationKind::AsIs, TranslationKind::Mac, TranslationKind::Ebcdic}) {
    for (int b = 1; b < 256; ++b) {
      const Bytes one = {static_cast<uint8_t>(b)};
      EXPECT_EQ(engine::Utf8TextToBytes(kind, TextOf(kind, one)), one) << static_cast<int>(kind) << " byte " << b;
    }
  }
}

TEST(ClipboardCharset, WhatTheSetLacksIsReportedNotReplaced) {
  // Returns "no error" when nothing is thrown, so a missing throw makes the find checks below
  // fail.
  const auto message = [](auto&& call) {
    try {
      call();
    } catch (const engine::EMPDatavisor& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  const std::string euroInOem =
      message([] { engine::Utf8TextToBytes(TranslationKind::Oem850, "a\xE2\x82\xAC" "b\xE2\x82\xAC"); });
  // The message counts both euro signs and names the code point and the character set.
  EXPECT_NE(euroInOem.find("2 characters"), std::string::npos) << euroInOem;
  EXPECT_NE(euroInOem.find("U+20AC"), std::string::npos) << euroInOem;
  EXPECT_NE(euroInOem.find("OEM Codepage 850"), std::string::npos) << euroInOem;
  const std::string check = message([] { engine::Utf8TextToBytes(TranslationKind::AsIs, "\xE2\x9C\x93"); });
  EXPECT_NE(check.find("U+2713"), std::string::npos) << check;
  EXPECT_NE(message([] { engine::Utf8TextToBytes(TranslationKind::Ascii7, "\xC3\xA9"); }).find("U+00E9"),
            std::string::npos);
  // Four malformed inputs, and each must be reported as not UTF-8.
  for (const std::string_view bad : {std::string_view("caf\xE9"), std::string_view("\xC0\x80"),
                                     std::string_view("\xED\xA0\x80"), std::string_view("\xE2\x82")}) {
    EXPECT_NE(message([&] { engine::Utf8TextToBytes(TranslationKind::AsIs, bad); }).find("not UTF-8"),
              std::string::npos);
  }
  // A byte above 0x7F cannot be shown in 7-bit ASCII, and the message gives it in hex.
  const std::string high = message([] { TextOf(TranslationKind::Ascii7, {0x41, 0xE9}); });
  EXPECT_NE(high.find("E9"), std::string::npos) << high;
}

}  // namespace
