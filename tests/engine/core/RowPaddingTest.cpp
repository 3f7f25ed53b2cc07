#include "engine/core/RowPadding.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(RowPadding, ZeroesEverythingPastThePixelsOfEachRow) {
  const struct {
    int64_t usedBits;
    Bytes row;  // one row of 4 bytes after zeroing a row of FF
  } cases[] = {
      {3, {0xE0, 0, 0, 0}},       // 1-bit, 3 pixels
      {8, {0xFF, 0, 0, 0}},       // a whole byte, no tail bits
      {24, {0xFF, 0xFF, 0xFF, 0}},  // one 24-bit pixel
      {32, {0xFF, 0xFF, 0xFF, 0xFF}},
      {0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Bytes two(8, 0xFF);
    engine::ZeroRowPadding(two.data(), 4, 2, c.usedBits);
    EXPECT_EQ(Bytes(two.begin(), two.begin() + 4), c.row) << c.usedBits << " bits";
    EXPECT_EQ(Bytes(two.begin() + 4, two.end()), c.row) << "second row, " << c.usedBits << " bits";
  }
}

}  // namespace
