/*
 * Checks the byte sources behind a document: a file source whose size is fixed when it is opened,
 * a block cache that sits in front of any source, and an append-only store for added bytes. A file
 * source and a piece table opened on the same path show that every kind of reader reports a
 * shortened file with the same message. A counting wrapper records each read that reaches its
 * inner memory source, so the cache's hits, loads and evictions can be compared exactly. Two
 * threads share one cache to check that concurrent reads still return the right bytes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AddedBytes.h"
#include "engine/core/CachedSource.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/FileSource.h"
#include "engine/core/MemorySource.h"
#include "engine/core/PieceTable.h"
#include "engine/core/WritePieces.h"
#include "tests/common/ErrorText.h"
#include "tests/common/StuckFifo.h"
#include "tests/common/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Allocates count bytes and lets the source fill them, so a read that throws yields no result; a
// count of zero gives an empty vector.
Bytes ReadAt(const engine::ByteSource& source, int64_t pos, size_t count) {
  Bytes out(count);
  source.ReadAt(pos, out);
  return out;
}

// Slices the expected bytes; pos and count must lie inside bytes, because nothing here checks
// them.
Bytes Part(const Bytes& bytes, int64_t pos, int64_t count) {
  return {bytes.begin() + pos, bytes.begin() + pos + count};
}

// Counts the reads that reach it.
class CountingSource final : public engine::ByteSource {
 public:
  // Wraps a MemorySource named "counted" and forwards size, reads and name to it.
  explicit CountingSource(Bytes bytes) : inner_(std::move(bytes), "counted") {}
  int64_t Size() const override { return inner_.Size(); }
  void ReadAt(int64_t pos, std::span<uint8_t> out) const override {
    // The read is recorded before it is delegated, so a read that then throws still shows up in
    // reads.
    reads.push_back({pos, static_cast<int64_t>(out.size())});
    inner_.ReadAt(pos, out);
  }
  const std::string& Name() const override { return inner_.Name(); }

  // Mutable because ReadAt is const; push_back takes no lock, so only single-threaded tests use
  // this wrapper.
  mutable std::vector<std::pair<int64_t, int64_t>> reads;

 private:
  engine::MemorySource inner_;
};

}  // namespace

// The size is the one the file had when opened: growth is not seen, and a
// file that became shorter is an error naming file and offset, whoever reads.
TEST(FileSource, KeepsItsOpeningSizeAndReportsAShortenedFile) {
  testutil::TempDir dir;
  const std::string path = (dir / "data.bin").string();
  const Bytes bytes = testutil::PatternBytes(3000000);
  testutil::WriteFile(path, bytes);
  // The source is opened while the file holds 3000000 bytes; the file is grown to 4000000 only
  // afterwards.
  const auto source = engine::FileSource::Open(path);
  std::filesystem::resize_file(path, 4000000);
  EXPECT_EQ(source->Size(), 3000000);
  // The last ten bytes, 2999990 to 2999999, lie inside the opening size and read normally.
  EXPECT_EQ(ReadAt(*source, 2999990, 10), Part(bytes, 2999990, 10));
  // 2999995 + 10 = 3000005 passes the opening size of 3000000, so this is out of bounds even
  // though the grown file now holds those bytes.
  EXPECT_EQ(testutil::ErrorOf<engine::EMPDatavisor>([&] { ReadAt(*source, 2999995, 10); }),
            engine::kOutOfBoundsMessage);

  // A table opened after the growth sees the new size of 4000000.
  engine::PieceTable table = engine::PieceTable::OpenFile(path);
  ASSERT_EQ(table.Size(), 4000000);
  // After the shrink to 1000, every reader below reaches past offset 1000: the source reads 500 to
  // 1499, the cache reads 999 and 1000, the walk and the save cover everything. In each case the
  // message names 1000, the first offset that no longer exists.
  std::filesystem::resize_file(path, 1000);
  const std::string shorter = "Cannot read " + path + " at offset 1000.\n(It has become shorter since it was opened.)";
  struct Case {
    std::string reader;
    std::function<void()> read;
  };
  const Case cases[] = {
      {.reader = "source", .read = [&] { ReadAt(*source, 500, 1000); }},
      {.reader = "cache", .read = [&] { table.Snapshot().ReadRange(999, 2); }},
      {.reader = "walk", .read = [&] { table.Snapshot().ReadRange(0, 3000000); }},
      {.reader = "save",
       .read =
           [&] {
             // The descriptor is closed on both the throwing and the normal path.
             const int out = ::open((dir / "out.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
             try {
               engine::WritePieces(table.Snapshot(), 0, table.Size(), out, 0, "out", nullptr);
             } catch (...) {
               ::close(out);
               // Rethrown so that ErrorOf still receives the EReadError after the descriptor is
               // closed.
               throw;
             }
             ::close(out);
           }},
  };
  // Each reader must raise EReadError with exactly the same text; the streamed reader name tells
  // which case failed.
  for (const Case& c : cases) EXPECT_EQ(testutil::ErrorOf<engine::EReadError>(c.read), shorter) << c.reader;
}

// Open accepts only things with offsets: a missing path reports the system's reason, while a
// directory, a FIFO and a character device are refused with one shared reason.
TEST(FileSource, ReadsOnlyWhatHasOffsets) {
  testutil::TempDir dir;
  testutil::StuckFifo fifo(dir / "fifo");
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {.path = (dir / "missing").string(), .reason = "No such file or directory"},
      {.path = dir.path().string(), .reason = "It is neither a regular file nor a block device"},
      {.path = fifo.string(), .reason = "It is neither a regular file nor a block device"},
      {.path = "/dev/zero", .reason = "It is neither a regular file nor a block device"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testutil::ErrorOf<engine::EFOpenError>([&] { engine::FileSource::Open(c.path); }),
              "Cannot open " + c.path + ".\n(" + c.reason + ".)");
  }
  // The FIFO must be refused without anything blocking on it, since no writer ever opens it.
  EXPECT_FALSE(fifo.WasWaitedOn());
}

// Small reads come from a few cached blocks (the least recently used one
// goes first); reads of a block or more pass straight through.
TEST(CachedSource, KeepsAFewBlocksForSmallReadsAndPassesLargeOnes) {
  // Four full 4096-byte blocks plus a 100-byte tail, so the last block is short and the total size
  // is 16484.
  const Bytes bytes = testutil::PatternBytes(4 * 4096 + 100);
  auto counting = std::make_shared<CountingSource>(bytes);
  const CountingSource& inner = *counting;
  // Blocks of 4096 bytes, and at most two of them are kept.
  const engine::CachedSource cache(counting, 4096, 2);
  using Reads = std::vector<std::pair<int64_t, int64_t>>;
  struct Step {
    int64_t pos;
    int64_t count;
    Reads reaching;  // the reads that reach the source
  };
  // Trace: block 0 is loaded, then hit; 4090 to 4109 straddles blocks 0 and 1, and only block 1
  // loads; reading 5 makes block 1 the least recently used, so loading block 2 evicts it; block 1
  // must then load again. Offset 16390 lies in the 100-byte block at 16384. A count of 4096 equals
  // the block size, so that read goes straight through, unaligned.
  const Step steps[] = {
      {.pos = 10, .count = 100, .reaching = {{0, 4096}}},
      {.pos = 200, .count = 50, .reaching = {}},
      {.pos = 4090, .count = 20, .reaching = {{4096, 4096}}},  // across a seam
      {.pos = 5, .count = 1, .reaching = {}},                  // block 0 used last
      {.pos = 8192, .count = 8, .reaching = {{8192, 4096}}},   // block 1 makes room
      {.pos = 4096, .count = 1, .reaching = {{4096, 4096}}},
      {.pos = 16390, .count = 4, .reaching = {{16384, 100}}},  // the short last block
      {.pos = 100, .count = 4096, .reaching = {{100, 4096}}},  // large: straight through
  };
  for (const Step& s : steps) {
    // Cleared before each step, so only that step's reads are compared.
    inner.reads.clear();
    EXPECT_EQ(ReadAt(cache, s.pos, static_cast<size_t>(s.count)), Part(bytes, s.pos, s.count)) << s.pos;
    EXPECT_EQ(inner.reads, s.reaching) << s.pos;
  }
  // 16480 + 5 = 16485 passes the size of 16484, so the cache reports out of bounds just as a
  // direct read does.
  EXPECT_EQ(testutil::ErrorOf<engine::EMPDatavisor>([&] { ReadAt(cache, 16480, 5); }), engine::kOutOfBoundsMessage);
}

TEST(CachedSource, ServesSeveralThreadsAtOnce) {
  testutil::TempDir dir;
  const Bytes bytes = testutil::PatternBytes(1 << 20);
  testutil::WriteFile(dir / "f.bin", bytes);
  // Four 4096-byte blocks sit in front of a 1 MiB file; counts up to 5999 mix cached small reads
  // with pass-through large ones.
  const engine::CachedSource cache(engine::FileSource::Open((dir / "f.bin").string()), 4096, 4);
  std::atomic<int> wrong = 0;
  const auto reader = [&](uint64_t seed) {
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 20000; ++i) {
      const auto count = static_cast<int64_t>(rng() % 6000);
      // pos is chosen so that pos + count stays within the file; count may be zero.
      const auto pos = static_cast<int64_t>(rng() % (bytes.size() - static_cast<size_t>(count)));
      // Mismatches go into an atomic counter and are checked after both joins, rather than through
      // expectations raised inside the threads.
      if (ReadAt(cache, pos, static_cast<size_t>(count)) != Part(bytes, pos, count)) ++wrong;
    }
  };
  // Different seeds give the two threads different but repeatable read sequences.
  std::thread a(reader, 1);
  std::thread b(reader, 2);
  a.join();
  b.join();
  EXPECT_EQ(wrong, 0);
}

// Appended bytes never move: what a piece points at stays where it is while
// more is appended, and every append lies whole in memory.
TEST(AddedBytes, AppendedBytesStayWholeAndInPlace) {
  engine::AddedBytes added;
  Bytes model;
  struct Appended {
    int64_t pos;
    int64_t count;
    const uint8_t* data;
  };
  std::vector<Appended> appended;
  // Sizes run from one byte to three MiB in mixed order, so large appends follow small ones and
  // small ones follow large ones.
  const size_t sizes[] = {1, 65535, 2, 70000, 1, 3 << 20, 5, 7, 1 << 20};
  uint32_t seed = 1;
  for (const size_t size : sizes) {
    // Each append gets its own seed, so its content differs from the others and can be generated
    // again in the second loop.
    const Bytes bytes = testutil::PatternBytes(size, seed++);
    const int64_t pos = added.Append(bytes);
    // Positions only move forward: each append starts at or after the end of the previous one, and
    // gaps are allowed.
    EXPECT_GE(pos, appended.empty() ? 0 : appended.back().pos + appended.back().count);
    // View must return all size bytes as one span, which means the append is contiguous in memory.
    const std::span<const uint8_t> view = added.View(pos, static_cast<int64_t>(size));
    ASSERT_EQ(view.size(), size) << "appended whole";
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), view.begin()));
    // The pointer is kept so that the second loop can check it never moved while later appends
    // were made.
    appended.push_back({pos, static_cast<int64_t>(size), view.data()});
  }
  EXPECT_EQ(added.Size(), appended.back().pos + appended.back().count);
  // The seed is reset so that the patterns are generated again in the same order as the appends.
  seed = 1;
  for (const Appended& a : appended) {
    EXPECT_EQ(added.View(a.pos, a.count).data(), a.data) << "not moved";
    EXPECT_EQ(ReadAt(added, a.pos, static_cast<size_t>(a.count)), testutil::PatternBytes(a.count, seed++));
  }
  // Consecutive small appends continue each other, as typing does.
  const int64_t first = added.Append(Bytes{1});
  // The second one-byte append starts directly after the first, with no gap.
  EXPECT_EQ(added.Append(Bytes{2}), first + 1);
}
