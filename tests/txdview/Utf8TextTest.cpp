#include <gtest/gtest.h>

#include <QString>

#include <random>

#include "txdview/core/Utf8Text.h"

using namespace txdview;

namespace {

// How the viewer shows bytes: Qt's UTF-8 decoding, encoded back.
std::string AsTheViewerShows(const std::string& bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toUtf8().toStdString();
}

}  // namespace

TEST(Utf8Text, ValidTextPassesAndEachStrayByteBecomesOneReplacement) {
  const std::string r = "\xEF\xBF\xBD";
  const std::pair<std::string, std::string> cases[] = {
      {"wheel", "wheel"},
      {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"},  // 2, 3 and 4 bytes
      {"caf\xE9", "caf" + r},                 // Latin-1
      {"a\xC3" "b", "a" + r + "b"},           // cut short by an ASCII byte
      {"\xE2\x82", r + r},                    // cut short by the end
      {"\xC0\xAF", r + r},                    // overlong
      {"\xE0\x80\xAF", r + r + r},            // overlong, 3 bytes
      {"\xED\xA0\x80", r + r + r},            // surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},    // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", r + r + r + r + r},
      {"\x80\xBF", r + r},                    // lone continuation bytes
      {"\xE1\x80\xC3\xA4", r + r + "\xC3\xA4"},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(ValidUtf8(in), out) << in;
    EXPECT_EQ(ValidUtf8(in), AsTheViewerShows("x" + in).substr(1)) << in;
  }
}

TEST(Utf8Text, AgreesWithTheViewerOnArbitraryBytes) {
  // Bytes drawn mostly from lead and continuation ranges, where the rules
  // are subtle. A leading "x" keeps Qt from dropping a byte-order mark.
  std::mt19937 random(12345);
  const uint8_t pool[] = {'a', 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF,
                          0xE0, 0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF, 0xBB, 0xBD};
  for (int n = 0; n < 20000; ++n) {
    std::string bytes = "x";
    const int length = static_cast<int>(random() % 8);
    for (int i = 0; i < length; ++i) bytes.push_back(static_cast<char>(pool[random() % sizeof pool]));
    ASSERT_EQ("x" + ValidUtf8(bytes.substr(1)), AsTheViewerShows(bytes)) << testing::PrintToString(bytes);
  }
}
