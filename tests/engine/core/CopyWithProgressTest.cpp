/*
 * Checks that CopyWithProgress copies one memory stream into another and calls the progress
 * callback before chunks with the percent already copied. The last report is always 100, and an
 * empty source gets no report. Percents runs one copy of the whole source (count -1) and returns
 * every percent seen. The later tests count reads between reports, cancel from inside the
 * callback, and ask for more bytes than the source holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/CopyWithProgress.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/MemoryStream.h"

using namespace engine;

namespace {

// Copies size bytes with no count limit and collects each percent reported; the destination must
// end up exactly as long as the source.
std::vector<int> Percents(int64_t size) {
  MemoryStream source;
  MemoryStream dest;
  source.SetSize(size);
  std::vector<int> seen;
  CopyWithProgress(source, dest, -1, ProgressKind::Save, "n",
                   [&](ProgressKind, const std::string&, int pct, bool&) { seen.push_back(pct); });
  EXPECT_EQ(dest.Size(), size);
  return seen;
}

}  // namespace

TEST(CopyWithProgress, ReportsByChunkAndPercent) {
  EXPECT_TRUE(Percents(0).empty());
  EXPECT_EQ(Percents(1), std::vector<int>{100});
  EXPECT_EQ(Percents(61440), std::vector<int>{100});
  // Two chunks: 0 first, then 100 before the chunk of the last 61440 bytes.
  EXPECT_EQ(Percents(61441), (std::vector<int>{0, 100}));
  // Three chunks give reports at 0, at 33 (lround of 100 / 3 with one chunk copied), and a last
  // one forced to 100 although only two thirds are copied by then.
  EXPECT_EQ(Percents(3 * 61440), (std::vector<int>{0, 33, 100}));
}

TEST(CopyWithProgress, ReportsEachPercentAtMostOnceOnLargeCopies) {
  const std::vector<int> seen = Percents(int64_t{61440} * 400);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.back(), 100);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
  // Strict growth is not asked of the last pair: with 400 chunks, the report made with 398 copied
  // already rounds 99.5 up to 100, so the closing 100 can repeat it.
  for (size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]);
}

// Between two reports the chunks travel in one read, and each report sees
// exactly the chunks before it copied.
TEST(CopyWithProgress, CopiesBetweenReportsInOneRead) {
  class CountingStream : public MemoryStream {
   public:
    int64_t Read(void* buffer, int64_t count) override {
      ++reads;
      return MemoryStream::Read(buffer, count);
    }
    int reads = 0;
  };
  CountingStream source;
  source.SetSize(kCopyChunk * 200);
  MemoryStream dest;
  dest.SetSize(source.Size());
  std::vector<std::pair<int, int64_t>> reports;  // percent, bytes copied by then
  CopyWithProgress(source, dest, -1, ProgressKind::Load, "n", [&](ProgressKind, const std::string&, int pct, bool&) {
    reports.emplace_back(pct, dest.Position());
  });
  // Each of the 200 chunks moves the percent by half a point, so every whole percent from 0 to 100
  // is reached at least once.
  ASSERT_GE(reports.size(), 101u);
  // One read per report: every chunk copied between two reports is fetched in a single read.
  EXPECT_EQ(source.reads, static_cast<int>(reports.size()));
  for (size_t i = 0; i + 1 < reports.size(); ++i) {
    const auto [pct, copied] = reports[i];
    EXPECT_EQ(copied % kCopyChunk, 0);
    EXPECT_EQ(pct, std::lround(100.0 * static_cast<double>(copied) / static_cast<double>(source.Size())));
  }
  // The closing report claims 100 while the last chunk is still uncopied.
  EXPECT_EQ(reports.back(), (std::pair<int, int64_t>{100, source.Size() - kCopyChunk}));

  CountingStream quiet;
  quiet.SetSize(kCopyBlock * 2 + 5);
  MemoryStream sink;
  sink.SetSize(quiet.Size());
  CopyWithProgress(quiet, sink, -1, ProgressKind::Load, "n", nullptr);
  EXPECT_LE(quiet.reads, 3) << "without reports, blocks of about kCopyBlock";
}

TEST(CopyWithProgress, CancelRaisesAndStops) {
  MemoryStream source;
  MemoryStream dest;
  source.SetSize(61440 * 10);
  int calls = 0;
  try {
    CopyWithProgress(source, dest, -1, ProgressKind::Load, "n", [&](ProgressKind, const std::string&, int, bool& cancel) {
      // Each of the ten chunks moves the percent by ten, so each chunk gets its own report;
      // cancelling at the third leaves two chunks copied before the throw.
      cancel = ++calls == 3;
    });
    FAIL();
  } catch (const EMPDatavisor& e) {
    EXPECT_STREQ(e.what(), "Operation Cancelled");
  }
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(dest.Size(), 2 * 61440);
}

TEST(CopyWithProgress, ShortSourceRaisesReadError) {
  MemoryStream source;
  MemoryStream dest;
  source.SetSize(100);
  // A count of 200 from a 100-byte source cannot be met, so the copy raises EReadError instead of
  // stopping short.
  EXPECT_THROW(CopyWithProgress(source, dest, 200, ProgressKind::Load, "n", nullptr), EReadError);
}
