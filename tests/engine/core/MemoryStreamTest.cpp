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
