#include <gtest/gtest.h>

#include <random>

#include "engine/core/FileNameCodec.h"

using engine::DecodeFileName;
using engine::EncodeFileName;
using engine::ShownFileName;

namespace {

struct CodecCase {
  const char* name;
  std::string bytes;
  std::u16string text;
};

class FileNameCodecCases : public ::testing::TestWithParam<CodecCase> {};

}  // namespace

TEST_P(FileNameCodecCases, DecodesAndEncodesBack) {
  EXPECT_EQ(DecodeFileName(GetParam().bytes), GetParam().text);
  EXPECT_EQ(EncodeFileName(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileNameCodecCases,
    ::testing::Values(
        CodecCase{.name = "ascii", .bytes = "/tmp/a b.bin", .text = u"/tmp/a b.bin"},
        CodecCase{.name = "utf8", .bytes = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", .text = u"caf\u00E9 \u20AC \U0001F600"},
        CodecCase{.name = "latin1Byte", .bytes = "caf\xE9.bin", .text = u"caf\xDCE9.bin"},
        // Each byte of a broken sequence is escaped alone; what follows still reads as text.
        CodecCase{.name = "truncatedSequence", .bytes = "\xE2\x82" "A", .text = u"\xDCE2\xDC82" u"A"},
        CodecCase{.name = "overlong", .bytes = "\xC0\xAF", .text = u"\xDCC0\xDCAF"},
        CodecCase{.name = "encodedSurrogate", .bytes = "\xED\xB3\xA9", .text = u"\xDCED\xDCB3\xDCA9"},
        CodecCase{.name = "pastUnicode", .bytes = "\xF4\x90\x80\x80", .text = u"\xDCF4\xDC90\xDC80\xDC80"},
        // A valid character whose low surrogate lies in the escape range stays one character.
        CodecCase{.name = "pairBesideEscape", .bytes = "\xF0\x90\x82\x80\xFF", .text = u"\U00010080\xDCFF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileNameCodec, EveryByteStringSurvivesTheRoundTrip) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string bytes{static_cast<char>(a), static_cast<char>(b), '\xA9'};
      ASSERT_EQ(EncodeFileName(DecodeFileName(bytes)), bytes) << a << " " << b;
    }
  }
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(random() % 12, '\0');
    for (char& c : bytes) c = static_cast<char>(0x80 + random() % 0x80);
    ASSERT_EQ(EncodeFileName(DecodeFileName(bytes)), bytes);
  }
}

TEST(FileNameCodec, ALoneSurrogateOfNoByteBecomesTheReplacementCharacter) {
  EXPECT_EQ(EncodeFileName(u"a\xD800" u"b\xDC41"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

// What is shown of a name is one rule everywhere: each byte that is no text
// as U+FFFD, the rest as it is.
TEST(FileNameCodec, ShownNamesMarkEachStrayByteAlike) {
  EXPECT_EQ(ShownFileName(DecodeFileName("caf\xE9.bin")), u"caf\uFFFD.bin");
  EXPECT_EQ(ShownFileName(DecodeFileName("caf\xC3\xA9.bin")), u"caf\u00E9.bin");
  EXPECT_EQ(ShownFileName(DecodeFileName("\xFF\xFE")), u"\uFFFD\uFFFD");
}
