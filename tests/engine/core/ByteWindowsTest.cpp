/*
 * Checks ForEachWindow over a document whose bytes lie in separate pieces of chosen sizes.
 * Parameterised cases vary the piece sizes, the overlap and the walked range, and each window is
 * checked against the original data. A second test checks stopping early, Read across piece seams
 * and failing past the end, and SequentialReader with overlapping reads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/ByteWindows.h"
#include "tests/common/TempDir.h"
#include "tests/engine/core/ChunkedBytes.h"

using namespace engine;

// Every start of the walked range belongs to exactly one window, in order,
// and that window holds the overlap bytes after it (or the range's end):
// whatever mix of large pieces (handed out in place) and small ones
// (gathered) the document is stored in.
struct WindowCase {
  const char* name;
  // Piece sizes used in turn until the data is covered.
  std::vector<size_t> pieces;
  int64_t overlap;
  int64_t from;
  // May exceed the data; it is clamped before the walk.
  int64_t to;
};

class WindowWalk : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowWalk, CoversEveryStartOnceWithItsOverlap) {
  const WindowCase& c = GetParam();
  const std::vector<uint8_t> data = testutil::PatternBytes((size_t{5} << 20) + 77, 9);
  const ChunkedBytes bytes(data, c.pieces);
  // Cases that pass 1 << 40 walk to the end of the data, because of this clamp.
  const int64_t to = std::min<int64_t>(c.to, static_cast<int64_t>(data.size()));
  int64_t expectedStart = c.from;
  ForEachWindow(bytes, c.from, to, c.overlap, [&](const ByteWindow& w) {
    // Each window must begin where the previous one ended, so no start is skipped and none is seen
    // twice.
    EXPECT_EQ(w.firstStart, expectedStart);
    EXPECT_LT(w.firstStart, w.endStart);
    EXPECT_LE(w.position, w.firstStart);
    const int64_t end = w.position + static_cast<int64_t>(w.size);
    // The window must reach overlap bytes past its last start, endStart - 1, unless the range ends
    // sooner. For example, with endStart 100 and overlap 7 the end must be at least 107.
    EXPECT_GE(end, std::min(to, w.endStart - 1 + c.overlap + 1));
    EXPECT_LE(end, to);
    EXPECT_EQ(std::memcmp(w.data, data.data() + w.position, w.size), 0);
    expectedStart = w.endStart;
    return true;
  });
  // After the walk the last window has ended exactly at the clamped end of the range.
  EXPECT_EQ(expectedStart, to);
}

INSTANTIATE_TEST_SUITE_P(
    ByteWindows, WindowWalk,
    ::testing::Values(
        WindowCase{.name = "OneBlock", .pieces = {size_t{64} << 20}, .overlap = 7, .from = 0, .to = int64_t{1} << 40},
        WindowCase{.name = "LargePieces", .pieces = {(size_t{1} << 20) + 5}, .overlap = 5, .from = 3, .to = 5000000},
        WindowCase{
            .name = "SmallPieces", .pieces = {1, 7, 300, 65536}, .overlap = 9, .from = 0, .to = int64_t{1} << 40},
        WindowCase{.name = "Mixed",
                   .pieces = {3, (size_t{1} << 20) + 1, 11, 2, (size_t{3} << 20)},
                   .overlap = 100,
                   .from = 10,
                   .to = int64_t{1} << 40},
        WindowCase{.name = "NoOverlap",
                   .pieces = {5, (size_t{1} << 20) + 9},
                   .overlap = 0,
                   .from = 0,
                   .to = int64_t{1} << 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ByteWindows, StopsWhenAskedAndReadsAcrossPieces) {
  const std::vector<uint8_t> data = testutil::PatternBytes(1000, 4);
  const ChunkedBytes bytes(data, {3, 1, 10});
  int windows = 0;
  // The callback refuses after its first window, so ForEachWindow returns false and calls it only
  // once.
  EXPECT_FALSE(ForEachWindow(bytes, 0, 1000, 2, [&](const ByteWindow&) { return ++windows < 1; }));
  EXPECT_EQ(windows, 1);

  std::vector<uint8_t> read(400);
  // 299 to 698 spans many of the 3-, 1- and 10-byte pieces.
  bytes.Read(299, read);
  EXPECT_TRUE(std::equal(read.begin(), read.end(), data.begin() + 299));
  // 700 + 400 = 1100 passes the size of 1000, and Read throws instead of filling part of the
  // buffer.
  EXPECT_THROW(bytes.Read(700, read), std::runtime_error);

  SequentialReader reader(bytes, 64);
  // Eight-byte reads advance by three, so each read overlaps the previous one and many cross piece
  // seams.
  for (int64_t p = 0; p + 8 <= 1000; p += 3) {
    ASSERT_EQ(std::memcmp(reader.At(p, 8), data.data() + p, 8), 0) << p;
  }
}
