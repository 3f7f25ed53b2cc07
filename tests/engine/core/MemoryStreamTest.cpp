/*
 * Tests MemoryStream, a growable byte block with a position. Size changes keep the leading bytes,
 * writes past the end grow the block, range checks accept an end equal to the size, overlapping
 * moves copy correctly in both directions, and sizes of 2^31 and more are refused. Large blocks
 * are checked for capacity in whole units and for keeping their bytes across growth, shrinking and
 * a move.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/EngineErrors.h"
#include "engine/core/MemoryStream.h"

using engine::EMPDatavisor;
using engine::MemoryStream;

TEST(MemoryStream, SetSizeKeepsBytesAndWriteGrows) {
  MemoryStream s;
  s.Write("abcdef", 6);
  s.SetSize(3);
  s.SetSize(5000);
  EXPECT_EQ(std::memcmp(s.Memory(), "abc", 3), 0);
  EXPECT_EQ(s.Size(), 5000);
  // Writing two bytes at 4999 ends at 5001, so the size grows by one and 'y' lands at 5000.
  s.SetPosition(4999);
  s.Write("xy", 2);
  EXPECT_EQ(s.Size(), 5001);
  EXPECT_EQ(s.Memory()[5000], 'y');
}

TEST(MemoryStream, CheckRangeAcceptsEndEqualToSize) {
  MemoryStream s;
  s.SetSize(10);
  EXPECT_NO_THROW(s.CheckRange(10));
  EXPECT_THROW(s.CheckRange(11), EMPDatavisor);
  try {
    s.CheckRange(int64_t{0x7FFFFFFF} + 5);
    FAIL();
  } catch (const EMPDatavisor& e) {
    EXPECT_STREQ(e.what(), "Data position/length out of data bounds");
  }
}

TEST(MemoryStream, MoveBytesHandlesOverlapBothWays) {
  MemoryStream s;
  s.Write("0123456789", 10);
  // Moves 6 bytes from 0 to 2, so "012345" overwrites positions 2..7 and gives "0101234589"; the
  // move back from 2 to 0 then copies "012345" over 0..5.
  s.MoveBytes(0, 2, 6);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s.Memory()), 10), "0101234589");
  s.MoveBytes(2, 0, 6);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s.Memory()), 10), "0123454589");
}

TEST(MemoryStream, WriteAtChecksRangeAndKeepsPosition) {
  MemoryStream s;
  s.Write("0123456789", 10);
  s.SetPosition(3);
  s.WriteAt("ab", 8, 2);
  EXPECT_EQ(s.Position(), 3);
  EXPECT_EQ(s.Memory()[9], 'b');
  // Eight plus two ends exactly at the size and is allowed. Nine plus two passes the size and is
  // refused, as is a negative position, and the byte at 9 is left as it was.
  EXPECT_THROW(s.WriteAt("ab", 9, 2), EMPDatavisor);
  EXPECT_THROW(s.WriteAt("ab", -1, 1), EMPDatavisor);
  EXPECT_EQ(s.Memory()[9], 'b');
}

TEST(MemoryStream, RefusesSizesBeyondSignedThirtyTwoBits) {
  MemoryStream s;
  s.Write("abc", 3);
  EXPECT_THROW(s.SetSize(int64_t{1} << 31), EMPDatavisor);
  EXPECT_EQ(s.Size(), 3);
}

// Large blocks are held in whole units of kLargeBlock and give unused units
// back, so a document costs little more than its bytes; the bytes survive
// every change of size, also across the switch between heap and mapping.
TEST(MemoryStream, LargeBlocksGrowAndShrinkInWholeUnitsKeepingTheirBytes) {
  constexpr int64_t kUnit = MemoryStream::kLargeBlock;
  MemoryStream s;
  s.Write("head", 4);
  struct Step {
    int64_t size;
    int64_t capacity;
  };
  for (const Step& step : {Step{3 * kUnit + 1, 4 * kUnit}, Step{40 * kUnit, 40 * kUnit},
                           Step{39 * kUnit, 40 * kUnit}, Step{10 * kUnit - 5, 10 * kUnit},
                           Step{kUnit / 4, kUnit / 4}, Step{5 * kUnit, 5 * kUnit}}) {
    // 3 units and a byte round up to 4 units. Shrinking from 40 to 39 units keeps 40, while
    // dropping just under 10 units gives capacity back down to 10. Below one unit the capacity
    // equals the size.
    s.SetSize(step.size);
    EXPECT_EQ(s.Capacity(), step.capacity) << step.size;
    ASSERT_EQ(std::memcmp(s.Memory(), "head", 4), 0) << step.size;
  }
  MemoryStream moved(std::move(s));
  EXPECT_EQ(moved.Size(), 5 * kUnit);
  EXPECT_EQ(std::memcmp(moved.Memory(), "head", 4), 0);
  // The moved-from stream is left empty with no memory.
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Memory(), nullptr);
  moved.SetSize(0);
  EXPECT_EQ(moved.Capacity(), 0);
}
