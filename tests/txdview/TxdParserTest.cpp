/*
 * Checks LoadDictionary's walk over a texture dictionary. It reads the header count, lists each
 * record's name, mask, size and raster offset, and stops at a defined point. When the walk cannot
 * go on, it keeps the entries listed so far and reports the problem in error as multi-line text
 * and in errorLine as one line. Dictionaries of another platform are flagged as foreign and list
 * nothing. WindowCaption and EmptyDictionaryStatus are checked against the counts they format.
 */
#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/txdview/TxdFixtures.h"
#include "txdview/core/TxdParser.h"

using namespace txdview;
using txdtest::Flat;

namespace {

DictionaryListing List(const std::vector<uint8_t>& bytes) {
  MemorySource source(bytes);
  return LoadDictionary(source);
}

}  // namespace

TEST(TxdParser, ListsNamesMasksSizesAndRasterOffsets) {
  const auto bytes = sample::BuildSampleDictionary();
  const auto listing = List(bytes);
  EXPECT_EQ(listing.error, "");
  // count is what the header claims, while entries are what the walk reached; the two can differ.
  ASSERT_EQ(listing.count, 5u);
  ASSERT_EQ(listing.entries.size(), 5u);
  // List lines count from 1 and show "name / mask" when a mask exists, and just the name
  // otherwise.
  EXPECT_EQ(listing.entries[0].listLine, "1. rings / ringsm  |  128 x 128 (8bit)");
  EXPECT_EQ(listing.entries[1].listLine, "2. stripes  |  64 x 32 (4bit)");
  EXPECT_EQ(listing.entries[4].listLine, "5. backdrop  |  48 x 32 (32bit)");
  // header 28, record prefix 44, "rings" padded to 8, mask header 12, "ringsm" padded to 8, 24 to the width
  EXPECT_EQ(listing.entries[0].rasterOffset, 28 + 44 + 8 + 12 + 8 + 24);
  EXPECT_EQ(listing.entries[0].alphaName, "ringsm");
  // With no mask text, the alpha name is derived as the name plus "_alpha".
  EXPECT_EQ(listing.entries[1].alphaName, "stripes_alpha");  // empty mask
  EXPECT_EQ(listing.entries[3].name, "sunset");
}

TEST(TxdParser, TrimsControlsAndBlanksAndCutsLongTextsAt255) {
  const std::string longName(300, 'n');
  // Leading and trailing blanks and control characters are trimmed from both texts, here a tab,
  // 0x07, 0x1f and 0x03.
  const auto listing = List(sample::BuildDictionary({Flat(" \twheel  \x07\x1f", "\x03 wheelm "), Flat(longName, "")}));
  ASSERT_EQ(listing.entries.size(), 2u);
  EXPECT_EQ(listing.entries[0].name, "wheel");
  EXPECT_EQ(listing.entries[0].alphaName, "wheelm");
  EXPECT_EQ(listing.entries[0].listLine, "1. wheel / wheelm  |  16 x 8 (8bit)");
  // Texts are cut to 255 characters. The derived alpha name is cut after "_alpha" is appended, so
  // it is 255 n's too, and the whole list line is also capped at 255.
  EXPECT_EQ(listing.entries[1].name, std::string(255, 'n'));
  EXPECT_EQ(listing.entries[1].alphaName, std::string(255, 'n'));  // name + "_alpha", cut
  EXPECT_EQ(listing.entries[1].listLine.size(), 255u);
  EXPECT_EQ(listing.entries[1].listLine.substr(0, 6), "2. nnn");
}

TEST(TxdParser, RasterSizePastTheEndGivesTheJumpErrorAfterListingThatRecord) {
  auto broken = Flat("second", "secondm");
  // The overridden raster size points far past the file's end; the record itself is still listed,
  // but the walk stops before the third.
  broken.rasterSizeOverride = 100000;
  const auto bytes = sample::BuildDictionary({Flat("first", ""), broken, Flat("third", "")});
  const auto listing = List(bytes);
  ASSERT_EQ(listing.entries.size(), 2u);
  EXPECT_EQ(listing.entries[1].name, "second");
  // The size field sits 20 bytes before the raster offset. The jump target is that field's offset
  // plus 4, plus the declared 100000, plus 32.
  const uint64_t sizeField = static_cast<uint64_t>(listing.entries[1].rasterOffset) - 20;
  EXPECT_EQ(listing.error, "Texture 2 of 3\nsecond / secondm\n\n-<[  ERROR!  ]>-\n\nCan't jump to position " +
                               std::to_string(sizeField + 4 + 100000 + 32) + ",\nfile size is only " +
                               std::to_string(bytes.size()) + "!");
}

TEST(TxdParser, LastRecordEndingExactlyAtTheEndIsAccepted) {
  const auto bytes = sample::BuildDictionary({Flat("a", ""), Flat("b", "")});
  const auto listing = List(bytes);
  EXPECT_EQ(listing.error, "");
  EXPECT_EQ(listing.entries.size(), 2u);
}

// Some real dictionaries end 4 or 16 bytes into the last closing chunk,
// after every texture was read whole: they list without an error. Once the
// cut reaches into the texture's own raster chunk the walk says so.
TEST(TxdParser, ALastClosingChunkCutShortIsAcceptedWhenTheTextureIsWhole) {
  const auto bytes = sample::BuildDictionary({Flat("a", ""), Flat("b", "")});
  // Cuts of up to 28 bytes remove only data after the last raster chunk. A cut of 29 reaches one
  // byte into that chunk, so the walk reports a jump to the full file's end.
  for (const size_t cut : {1u, 4u, 16u, 28u, 29u}) {
    const auto listing = List(std::vector<uint8_t>(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(cut)));
    EXPECT_EQ(listing.entries.size(), 2u) << cut;
    if (cut <= 28) {
      EXPECT_EQ(listing.error, "") << cut;
    } else {
      EXPECT_EQ(listing.error.substr(0, 15), "Texture 2 of 2\n") << cut;
      EXPECT_EQ(listing.errorLine, "texture 2 of 2 \"b\": Can't jump to position " + std::to_string(bytes.size()) +
                                       ", file size is only " + std::to_string(bytes.size() - cut) + "!");
    }
  }
  // an earlier record cut short is still an error: the next one cannot follow
  auto early = Flat("a", "");
  early.rasterSizeOverride = 1000000;
  // An oversized raster size on the first record is still an error, because the second record's
  // start then lies past the end.
  EXPECT_NE(List(sample::BuildDictionary({early, Flat("b", "")})).error, "");
}

TEST(TxdParser, CountLargerThanTheRecordsStopsAtTheEndOfTheFile) {
  // The second argument makes the header claim 5 textures while only one record follows; count
  // keeps the claim, and the error names the first missing texture.
  const auto listing = List(sample::BuildDictionary({Flat("only", "")}, 5));
  EXPECT_EQ(listing.count, 5u);
  ASSERT_EQ(listing.entries.size(), 1u);
  EXPECT_EQ(listing.error.substr(0, 15), "Texture 2 of 5\n");
  EXPECT_NE(listing.error.find("runs into the end of the file"), std::string::npos);
}

TEST(TxdParser, MaskScanReachingTheEndIsAnError) {
  auto bytes = sample::BuildDictionary({Flat("cut", "mask")});
  // The size covers the 28-byte header, the 44-byte record prefix, "cut" and its NUL in one 4-byte
  // word, and the 12-byte mask header, then ends 2 bytes into "mask".
  bytes.resize(28 + 44 + 4 + 12 + 2);  // ends inside the mask text
  const auto listing = List(bytes);
  // A record whose mask cannot be read is not listed at all, but the error still names it.
  EXPECT_TRUE(listing.entries.empty());
  EXPECT_NE(listing.error.find("\ncut\n"), std::string::npos);
  EXPECT_NE(listing.error.find("mask name runs into the end of the file"), std::string::npos);
}

TEST(TxdParser, EmptyAndShortFilesListNothing) {
  // Each of these sizes is shorter than the 28-byte header, so even 0xEE noise gives count 0 and
  // no error.
  for (const size_t size : {size_t{0}, size_t{10}, size_t{25}}) {
    const auto listing = List(std::vector<uint8_t>(size, 0xEE));
    EXPECT_EQ(listing.count, 0u) << size;
    EXPECT_EQ(listing.error, "") << size;
  }
  const auto zero = List(sample::BuildDictionary({}));
  EXPECT_EQ(zero.count, 0u);
  // A header-only dictionary lists 0 textures, and the caption states that count.
  EXPECT_EQ(WindowCaption("x.txd", zero.count), "Texpeek 1.2 - x.txd - 0 texture(s)");
  EXPECT_EQ(EmptyDictionaryStatus("x.txd"), "x.txd is empty!");
}

TEST(TxdParser, ADictionaryOfAnotherPlatformListsNothing) {
  struct Case {
    uint32_t platform;
    std::string message;
  };
  const std::string notPs2 = "This is neither a PlayStation 2 nor a PC texture dictionary.";
  const Case cases[] = {
      {.platform = 5, .message = notPs2 + "\nIt is an Xbox dictionary."},
      {.platform = 6, .message = notPs2 + "\nIt is a GameCube dictionary."},
      {.platform = 0x00325351, .message = notPs2 + "\nIts platform id is 0x00325351."},  // "QS2": one bit off
      {.platform = 0, .message = notPs2 + "\nIts platform id is 0x00000000."},
  };
  for (const Case& c : cases) {
    auto bytes = sample::BuildDictionary({Flat("a", ""), Flat("b", "")});
    // The platform id is a little-endian 32-bit word at byte 52 of the built file.
    for (int i = 0; i < 4; ++i) bytes[52 + i] = static_cast<uint8_t>(c.platform >> (8 * i));
    const auto listing = List(bytes);
    EXPECT_TRUE(listing.foreignPlatform) << c.platform;
    EXPECT_TRUE(listing.entries.empty()) << c.platform;
    EXPECT_EQ(listing.error, c.message);
    EXPECT_EQ(WindowCaption("x.txd", listing), "Texpeek 1.2 - x.txd");  // no count claimed
  }
  // any other file: here a header whose count reads 25449, then noise
  auto junk = testutil::PatternBytes(4096, 7);
  junk[24] = 0x69;
  junk[25] = 0x63;
  const auto listing = List(junk);
  // Bytes 24 and 25 give the count 0x6369 = 25449, and count reports it even though the platform
  // check lists nothing.
  EXPECT_EQ(listing.count, 25449u);
  EXPECT_TRUE(listing.entries.empty());
  EXPECT_EQ(listing.error.substr(0, notPs2.size()), notPs2);

  const auto ps2 = List(sample::BuildDictionary({Flat("a", "")}));
  EXPECT_FALSE(ps2.foreignPlatform);
  EXPECT_EQ(WindowCaption("x.txd", ps2), "Texpeek 1.2 - x.txd - 1 texture(s)");
  // a file too short to hold the field is walked and ends where the file does
  auto header = sample::BuildDictionary({}, 3);
  const auto shortFile = List(header);
  EXPECT_FALSE(shortFile.foreignPlatform);
  EXPECT_NE(shortFile.error.find("runs into the end of the file"), std::string::npos) << shortFile.error;
}

TEST(TxdParser, BytesBetweenRecordsAreNotSkipped) {
  const auto first = sample::BuildDictionary({Flat("first", "")});
  auto both = sample::BuildDictionary({Flat("first", ""), Flat("second", "")});
  // Eight zero bytes are inserted where the one-record dictionary ends. The walk follows declared
  // sizes and does not search for the next record.
  both.insert(both.begin() + static_cast<std::ptrdiff_t>(first.size()), 8, 0);
  const auto listing = List(both);
  ASSERT_GE(listing.entries.size(), 1u);
  EXPECT_EQ(listing.entries[0].name, "first");
  // The shifted bytes may list under another name or not list at all; either outcome is accepted.
  if (listing.entries.size() > 1) {
    EXPECT_NE(listing.entries[1].name, "second");
  }
}

TEST(TxdParser, NamesFillingWholeWordsListWhole) {
  // a 4-character name fills its word; the NUL padding follows in the next word
  const auto listing = List(sample::BuildDictionary({Flat("abcd", "efgh")}));
  ASSERT_EQ(listing.entries.size(), 1u);
  EXPECT_EQ(listing.entries[0].listLine, "1. abcd / efgh  |  16 x 8 (8bit)");
}

// SAMPLE_TXD is the macro for the sample file's path; the test compares it byte for byte with the
// generator's output.
TEST(SampleDictionaryFile, MatchesItsGenerator) {
  // samples/sample.txd is what make_sample_txd writes; regenerate it when the generator changes
  EXPECT_EQ(testutil::ReadFile(SAMPLE_TXD), sample::BuildSampleDictionary());
}
