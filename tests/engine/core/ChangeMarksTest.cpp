/*
 * Checks the ChangeMarks bit set: setting false past the end does not grow it, while setting true
 * grows it to one past that index. Get is false for any index outside the set, negative ones
 * included, and Truncate discards bits, so regrowing brings back only false.
 */
#include <gtest/gtest.h>

#include "engine/core/ChangeMarks.h"

TEST(ChangeMarks, SetGrowsOnlyForTrueBits) {
  engine::ChangeMarks marks;
  marks.Set(100, false);
  EXPECT_EQ(marks.Size(), 0);
  marks.Set(100, true);
  EXPECT_EQ(marks.Size(), 101);
  EXPECT_TRUE(marks.Get(100));
  EXPECT_FALSE(marks.Get(99));
  EXPECT_FALSE(marks.Get(101));
  EXPECT_FALSE(marks.Get(-1));
}

TEST(ChangeMarks, TruncatedBitsDoNotReappearWhenTheSetGrowsAgain) {
  engine::ChangeMarks marks;
  for (int i = 0; i < 130; ++i) marks.Set(i, true);
  // Truncating 130 set bits to 70 and then regrowing to 128 must leave 70 to 126 false.
  marks.Truncate(70);
  EXPECT_EQ(marks.Size(), 70);
  EXPECT_TRUE(marks.Get(69));
  marks.Set(127, true);
  EXPECT_FALSE(marks.Get(70));
  EXPECT_FALSE(marks.Get(126));
  EXPECT_TRUE(marks.Get(127));
}
