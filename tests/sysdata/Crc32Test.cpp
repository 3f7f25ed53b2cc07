#include "tests/common/TempDir.h"
#include "sysdata/core/CRC.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Crc32Text(const void* bytes, size_t count) {
  char text[9];
  std::snprintf(text, sizeof text, "%8.8x", ~sysdata::Crc32Add(0xFFFFFFFFu, bytes, count));
  return text;
}

// Bit by bit from the polynomial: shares nothing with the table or folding code.
uint32_t BitwiseCrc(uint32_t value, const uint8_t* p, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    value ^= p[i];
    for (int k = 0; k < 8; ++k) value = (value >> 1) ^ (0xEDB88320u & (0u - (value & 1u)));
  }
  return value;
}

TEST(Crc32, CheckValues) {
  struct Case {
    std::string input;
    const char* crc;
  } cases[] = {{"", "00000000"},
               {"abc", "352441c2"},
               {"123456789", "cbf43926"},
               {"The quick brown fox jumps over the lazy dog", "414fa339"},
               {std::string(1, '\0'), "d202ef8d"}};
  for (const auto& c : cases) EXPECT_EQ(Crc32Text(c.input.data(), c.input.size()), c.crc) << c.input;
}

// Every length up to a few folding strides, at odd offsets, against the
// bitwise reference: covers the table tail, the 16-byte slices and the
// carry-less folding path with all its remainders.
TEST(Crc32, MatchesBitwiseReferenceForAllLengthsAndOffsets) {
  const auto data = testutil::PatternBytes(2048 + 64, 7);
  for (size_t offset : {0u, 1u, 3u, 13u}) {
    for (size_t len = 0; len <= 1100; ++len) {
      const uint32_t expect = BitwiseCrc(0x12345678u, data.data() + offset, len);
      ASSERT_EQ(sysdata::Crc32Add(0x12345678u, data.data() + offset, len), expect) << len << "@" << offset;
      ASSERT_EQ(sysdata::Crc32AddPortable(0x12345678u, data.data() + offset, len), expect) << len << "@" << offset;
    }
  }
}

TEST(Crc32, LargeBufferMatchesPortablePath) {
  const auto data = testutil::PatternBytes(3 * 1024 * 1024 + 77, 3);
  EXPECT_EQ(sysdata::Crc32Add(0xFFFFFFFFu, data.data(), data.size()),
            sysdata::Crc32AddPortable(0xFFFFFFFFu, data.data(), data.size()));
}

TEST(Crc32, SplitUpdatesEqualOnePass) {
  const auto data = testutil::PatternBytes(100000, 11);
  const uint32_t whole = sysdata::Crc32Add(0xFFFFFFFFu, data.data(), data.size());
  for (size_t split : {size_t{0}, size_t{1}, size_t{15}, size_t{255}, size_t{256}, size_t{4097}, data.size()}) {
    uint32_t v = sysdata::Crc32Add(0xFFFFFFFFu, data.data(), split);
    v = sysdata::Crc32Add(v, data.data() + split, data.size() - split);
    EXPECT_EQ(v, whole) << split;
  }
  // Many small uneven pieces.
  uint32_t v = 0xFFFFFFFFu;
  for (size_t pos = 0, step = 1; pos < data.size(); pos += step, step = step * 3 % 997 + 1)
    v = sysdata::Crc32Add(v, data.data() + pos, std::min(step, data.size() - pos));
  EXPECT_EQ(v, whole);
}

}  // namespace
