/*
 * Checks how clipboard and drop data become document bytes and the reverse. The own block format
 * is written with a header and read back, and damaged blocks give nothing. Each foreign format is
 * cut or wrapped into bytes, pasted text may be read as hex digits, and imports are cut to whole
 * units. Candidate formats are ordered by preference, and a choice is asked for only when the
 * candidates carry different data.
 */
#include "engine/core/ClipboardData.h"

#include <gtest/gtest.h>

#include "engine/core/ClipboardImport.h"

namespace {

using engine::ClipFormat;
using Bytes = std::vector<uint8_t>;

Bytes AsBytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(ClipboardData, OwnFormatRoundTripKeepsZeroBytes) {
  const Bytes data = {0x00, 0x41, 0x00, 0xFF, 0x00};
  const Bytes block = engine::OwnFormatBlock(data.data(), 5);
  // Bytes 8 to 11 hold the data length, 5, low byte first.
  const Bytes header = {'M', 'P', 'T', 'H', 0x01, 0x00, 0x01, 0x00, 0x05, 0x00, 0x00, 0x00};
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 12), header);
  // The zero bytes at both ends and in the middle survive the round trip.
  EXPECT_EQ(engine::DataToBytes(ClipFormat::Own, block, false), data);
}

TEST(ClipboardData, DamagedOwnBlocksGiveNothing) {
  Bytes good = engine::OwnFormatBlock(reinterpret_cast<const uint8_t*>("abcd"), 4);
  // One byte short of the 12-byte header.
  Bytes shortHeader(good.begin(), good.begin() + 11);
  Bytes longLength = good;
  // Claims 5 data bytes where only 4 follow.
  longLength[8] = 5;
  Bytes hugeLength = good;
  // Sets the high byte of the length, so it lies far beyond the block.
  hugeLength[11] = 0xFF;
  Bytes wrongVersion = good;
  wrongVersion[4] = 2;
  for (const Bytes& block : {shortHeader, longLength, hugeLength, wrongVersion, Bytes{}}) {
    // Every damaged block, and an empty one, gives empty bytes rather than throwing.
    EXPECT_TRUE(engine::DataToBytes(ClipFormat::Own, block, false).empty());
  }
}

TEST(ClipboardData, TextStopsAtTheFirstZeroOrCarriesHexDigits) {
  const Bytes data = {0x41, 0x00, 0x42};
  EXPECT_EQ(engine::ClipboardText(data.data(), 3, false, false), "A");
  // As hex, every byte is carried, the zero included.
  EXPECT_EQ(engine::ClipboardText(data.data(), 3, true, false), "410042");
  const Bytes nibbles = {0xDE, 0x0A};
  // Swapping nibbles writes 0xDE as "ED" and 0x0A as "A0".
  EXPECT_EQ(engine::ClipboardText(nibbles.data(), 2, true, true), "EDA0");
  EXPECT_EQ(engine::ClipboardText(nibbles.data(), 2, false, false), "\xDE\n");
}

TEST(ClipboardData, VirtualFileName) {
  // Only the last extension is replaced by .bin; earlier dots stay, and the directory is dropped.
  EXPECT_EQ(engine::VirtualFileName("/home/u/data.v1.exe"), "Dump of data.v1.bin");
  EXPECT_EQ(engine::VirtualFileName(""), "Dump of .bin");
  EXPECT_EQ(engine::VirtualFileName("/x/noext"), "Dump of noext.bin");
  // An overlong name is cut so that the whole result is 259 characters.
  EXPECT_EQ(engine::VirtualFileName("/x/" + std::string(400, 'n') + ".txt").size(), 259u);
}

TEST(ClipboardData, DataToBytesPerFormat) {
  struct Case {
    ClipFormat format;
    Bytes block;
    bool bigEndian = false;
    Bytes expected;
  };
  // UnicodeText stops at a zero unit and drops an odd byte; big endian turns 'A', 0 into 0, 'A'.
  // RegEditHexData starts with a four-byte count, low byte first, and a count past the data gives
  // nothing. Dib gains a 14-byte header starting "BM". Palette gives the header 0x00, 0x03 and a
  // two-byte count of 1, then whole four-byte entries; the fifth byte is dropped, and fewer than
  // four bytes give nothing.
  const Case cases[] = {
      {.format = ClipFormat::Text, .block = AsBytes(std::string("ab\0cd", 5)), .expected = AsBytes("ab")},
      {.format = ClipFormat::Html, .block = AsBytes("<b>"), .expected = AsBytes("<b>")},
      {.format = ClipFormat::UnicodeText, .block = {'A', 0, 'B', 0, 0, 0, 'C', 0}, .expected = {'A', 0, 'B', 0}},
      {.format = ClipFormat::UnicodeText, .block = {'A', 0, 'B'}, .bigEndian = true, .expected = {0, 'A'}},
      {.format = ClipFormat::RegEditHexData, .block = {2, 0, 0, 0, 7, 8, 9}, .expected = {7, 8}},
      {.format = ClipFormat::RegEditHexData, .block = {9, 0, 0, 0, 7, 8}, .expected = {}},
      {.format = ClipFormat::Dib, .block = {1, 2},
       .expected = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
      {.format = ClipFormat::Palette, .block = {1, 2, 3, 4, 5}, .expected = {0x00, 0x03, 1, 0, 1, 2, 3, 4}},
      {.format = ClipFormat::Palette, .block = {1, 2, 3}, .expected = {}},
      {.format = ClipFormat::Locale, .block = {9, 4, 0, 0}, .expected = {9, 4}},
      {.format = ClipFormat::Bitmap, .block = {'B', 'M', 0, 1}, .expected = {'B', 'M', 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::ClipFormatName(c.format));
    EXPECT_EQ(engine::DataToBytes(c.format, c.block, c.bigEndian), c.expected);
  }
}

TEST(ClipboardData, PastedHexTextFollowsSwapNibbles) {
  // Digit pairs are read regardless of case, spaces and '-' are skipped, and the lone trailing
  // digit is dropped.
  engine::ImportSettings settings{.hexText = true};
  EXPECT_EQ(engine::ImportBytes(ClipFormat::Text, AsBytes("de ad-BE ef 1"), settings), (Bytes{0xDE, 0xAD, 0xBE, 0xEF}));
  settings.swapNibbles = true;
  EXPECT_EQ(engine::ImportBytes(ClipFormat::Text, AsBytes("de ad-BE ef 1"), settings), (Bytes{0xED, 0xDA, 0xEB, 0xFE}));
  // Hex digits are read only from pasted text, never from drops or other formats.
  settings.operation = engine::ImportOperation::Drop;
  EXPECT_EQ(engine::ImportBytes(ClipFormat::Text, AsBytes("41"), settings), AsBytes("41"));
  settings.operation = engine::ImportOperation::Paste;
  EXPECT_EQ(engine::ImportBytes(ClipFormat::Html, AsBytes("41"), settings), AsBytes("41"));
  // OemText is read as hex in a paste too: "4142" gives 0x41 and 0x42, and the swap makes them
  // 0x14 and 0x24.
  EXPECT_EQ(engine::ImportBytes(ClipFormat::OemText, AsBytes("4142"), settings), (Bytes{0x14, 0x24}));
}

TEST(ClipboardData, ImportCutsToWholeUnits) {
  const engine::ImportSettings settings{.bytesPerUnit = 4};
  // Six bytes with a unit of four keep only 4; three text bytes make no whole unit and give
  // nothing.
  EXPECT_EQ(engine::ImportBytes(ClipFormat::Own, engine::OwnFormatBlock(Bytes{1, 2, 3, 4, 5, 6}.data(), 6), settings),
            (Bytes{1, 2, 3, 4}));
  EXPECT_TRUE(engine::ImportBytes(ClipFormat::Text, AsBytes("abc"), settings).empty());
}

TEST(ClipboardData, CandidatesFollowThePreferenceOrder) {
  using F = ClipFormat;
  const std::vector<F> offered = {F::Locale, F::UnicodeText, F::OemText, F::Text};
  // With text formats allowed, they come out in a fixed order whatever order they were offered in;
  // without them, Locale is dropped as well.
  EXPECT_EQ(engine::OfferedCandidates(offered, true), (std::vector<F>{F::Text, F::UnicodeText, F::OemText, F::Locale}));
  EXPECT_TRUE(engine::OfferedCandidates(offered, false).empty());
  EXPECT_EQ(engine::OfferedCandidates({F::Text, F::FileList, F::Own}, false), (std::vector<F>{F::Own, F::FileList}));
  EXPECT_EQ(engine::OfferedCandidates({F::Text, F::FileContents, F::Own}, true),
            (std::vector<F>{F::Own, F::FileContents, F::Text}));
  // With text formats allowed there are 18 supported formats.
  EXPECT_EQ(engine::SupportedFormats(true).size(), 18u);
}

TEST(ClipboardData, OnlyDifferentDataAsksForAFormat) {
  using F = ClipFormat;
  const struct {
    std::vector<F> candidates;
    // A text offered in several encodings counts as one candidate, and in these cases a list that
    // holds Own or FileContents asks for nothing; otherwise different kinds of data ask.
    bool asks;
  } cases[] = {
      {{}, false},
      {{F::Text}, false},
      {{F::Text, F::UnicodeText}, false},  // one text, as the desktop offers it
      {{F::Text, F::UnicodeText, F::OemText}, false},
      {{F::Own, F::Text, F::Bitmap}, false},
      {{F::FileContents, F::Text}, false},
      {{F::Text, F::UnicodeText, F::Bitmap}, true},
      {{F::Text, F::UnicodeText, F::Html}, true},
      {{F::Bitmap, F::Tiff}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::NeedsFormatChoice(c.candidates), c.asks) << c.candidates.size() << " candidates";
  }
}

}  // namespace
