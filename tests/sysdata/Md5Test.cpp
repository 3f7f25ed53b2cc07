/*
 * Checks the MD5 functions against the RFC 1321 test inputs and against runs of 'a' near the
 * 64-byte block boundary, where padding may need a second block. It also checks that feeding data
 * in pieces of any size gives the same digest as one pass, and that the bit count is kept low word
 * first. The Md5Start, Md5Add, Md5Finish calls must come in that order on one context.
 */
#include "tests/common/TempDir.h"
#include "sysdata/core/MD5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns the digest as Md5Finish gives it, compared here with lowercase hex strings.
std::string Md5Of(const std::string& text) {
  sysdata::Md5Context context;
  sysdata::Md5Start(context);
  sysdata::Md5Add(context, text.data(), text.size());
  return sysdata::Md5Finish(context);
}

TEST(Md5, Rfc1321Suite) {
  struct Case {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5Of(c.input), c.digest) << c.input;
}

// Lengths around the block boundary, where padding spills into a second block.
TEST(Md5, LengthsAroundBlockBoundary) {
  struct Case {
    size_t length;
    const char* digest;
  } cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"},  {56, "3b0c8ac703f828b04c6c197006d17218"},
      {57, "652b906d60af96844ebd21b674f35e93"},  {63, "b06521f39153d618550606be297466d5"},
      {64, "014842d480b571495a4a0363793f7367"},  {65, "c743a45e0d2e6a95cb859adae0248435"},
      {119, "8a7bd0732ed6a28ce75f6dabc90e1613"}, {120, "5f61c0ccad4cac44c75ff505e1f1e537"},
  };
  // Each input is the given number of 'a' characters.
  for (const auto& c : cases) EXPECT_EQ(Md5Of(std::string(c.length, 'a')), c.digest) << c.length;
}

TEST(Md5, PiecewiseAddEqualsOnePass) {
  const auto data = testutil::PatternBytes(10000, 5);
  sysdata::Md5Context whole;
  sysdata::Md5Start(whole);
  sysdata::Md5Add(whole, data.data(), data.size());
  const std::string expect = sysdata::Md5Finish(whole);

  // Steps of 1, 7, 63, 64, 65 and 1000 cover pieces shorter than, equal to and longer than a
  // block; 10000 is not a multiple of most of them, so std::min shortens the last piece.
  for (size_t step : {size_t{1}, size_t{7}, size_t{63}, size_t{64}, size_t{65}, size_t{1000}}) {
    sysdata::Md5Context context;
    sysdata::Md5Start(context);
    for (size_t pos = 0; pos < data.size(); pos += step)
      sysdata::Md5Add(context, data.data() + pos, std::min(step, data.size() - pos));
    EXPECT_EQ(sysdata::Md5Finish(context), expect) << step;
  }
}

TEST(Md5, BitCountKeptLowWordFirst) {
  sysdata::Md5Context context;
  sysdata::Md5Start(context);
  const std::string block(64, 'x');
  for (int i = 0; i < 3; ++i) sysdata::Md5Add(context, block.data(), block.size());
  // Three 64-byte blocks are 192 bytes, i.e. 1536 bits, all in the low word, with nothing carried
  // into the high word.
  EXPECT_EQ(context.Count[0], 3u * 64u * 8u);
  EXPECT_EQ(context.Count[1], 0u);
}

}  // namespace
