#include "engine/core/PieceTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ByteWindows.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/PatternSearch.h"
#include "engine/core/SearchPattern.h"
#include "tests/common/ErrorText.h"
#include "tests/common/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint64_t Hash(const engine::DocumentBytes& bytes) {
  uint64_t h = 1469598103934665603ull;
  bytes.ForEachChunk(0, bytes.Size(), [&](const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return true;
  });
  return h;
}

uint64_t Hash(const Bytes& bytes) {
  const engine::MemoryBytes view(bytes);
  return Hash(view);
}

}  // namespace

// A refused operation changes nothing: not the bytes, not the pieces.
TEST(PieceTable, OutOfRangeOperationsAreRefusedAndChangeNothing) {
  engine::PieceTable table = engine::PieceTable::FromMemory(testutil::PatternBytes(100), "bytes");
  const uint8_t b[4] = {1, 2, 3, 4};
  table.Insert(50, b, 4);
  const engine::PieceSnapshot before = table.Snapshot();
  const engine::PieceSnapshot slice = table.Slice(0, 10);
  const std::function<void()> calls[] = {
      [&] { table.Insert(-1, b, 1); },
      [&] { table.Insert(105, b, 1); },
      [&] { table.Insert(0, b, -1); },
      [&] { table.Remove(100, 5); },
      [&] { table.Remove(-1, 1); },
      [&] { table.Remove(0, -1); },
      [&] { table.Replace(103, 2, b, 1); },
      [&] { table.Replace(0, 1, b, -2); },
      [&] { table.Overwrite(105, b, 1); },
      [&] { table.Overwrite(-1, b, 1); },
      [&] { table.Slice(100, 5); },
      [&] { table.InsertPieces(105, slice); },
      [&] { table.ReplaceWithPieces(100, 6, slice); },
      [&] { table.Snapshot().ReadRange(100, 5); },
  };
  for (const auto& call : calls) {
    EXPECT_EQ(testutil::ErrorOf<engine::EMPDatavisor>(call), engine::kOutOfBoundsMessage);
    EXPECT_TRUE(table.Snapshot().Pieces().SameAs(before.Pieces()));
  }
  EXPECT_EQ(table.Size(), 104);
}

// Bytes past the end of an overwrite lengthen the document; at the end it appends.
TEST(PieceTable, OverwriteRunsOnPastTheEnd) {
  engine::PieceTable table = engine::PieceTable::FromMemory({1, 2, 3, 4}, "bytes");
  const uint8_t b[3] = {7, 8, 9};
  table.Overwrite(1, b, 2);
  EXPECT_EQ(table.Snapshot().ReadRange(0, table.Size()), (Bytes{1, 7, 8, 4}));
  table.Overwrite(3, b, 3);
  EXPECT_EQ(table.Snapshot().ReadRange(0, table.Size()), (Bytes{1, 7, 8, 7, 8, 9}));
  table.Overwrite(6, b, 1);
  EXPECT_EQ(table.Snapshot().ReadRange(0, table.Size()), (Bytes{1, 7, 8, 7, 8, 9, 7}));
}

// However finely a file-backed document is cut, a walk hands out full
// chunks (only the last is shorter), so scans run on large blocks; in-memory
// runs of 1 MiB and more go out where they lie.
TEST(PieceTable, WalksHandOutLargeChunksHoweverFinelyCut) {
  testutil::TempDir dir;
  const Bytes file = testutil::PatternBytes(10 << 20);
  testutil::WriteFile(dir / "f.bin", file);
  engine::PieceTable table = engine::PieceTable::OpenFile((dir / "f.bin").string());
  Bytes model = file;
  std::mt19937_64 rng(5);
  for (int i = 0; i < 2000; ++i) {
    const auto pos = static_cast<int64_t>(rng() % model.size());
    const auto b = static_cast<uint8_t>(rng());
    table.Insert(pos, &b, 1);
    model.insert(model.begin() + pos, b);
  }
  ASSERT_GT(table.PieceCount(), 3500);

  std::vector<size_t> sizes;
  Bytes walked;
  table.Snapshot().ForEachChunk(0, table.Size(), [&](const uint8_t* data, size_t size) {
    sizes.push_back(size);
    walked.insert(walked.end(), data, data + size);
    return true;
  });
  EXPECT_EQ(walked, model);
  for (size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_EQ(sizes[i], engine::PieceSnapshot::kChunkSize) << i;

  // A pasted block of 2 MiB in the middle is handed out in place, whole.
  const Bytes paste = testutil::PatternBytes(2 << 20, 9);
  table.Insert(5 << 20, paste.data(), static_cast<int64_t>(paste.size()));
  const engine::PieceSnapshot snapshot = table.Snapshot();
  const uint8_t* seen = nullptr;
  snapshot.ForEachChunk(5 << 20, 7 << 20, [&](const uint8_t* data, size_t size) {
    if (size == paste.size()) seen = data;
    return true;
  });
  ASSERT_NE(seen, nullptr);
  const engine::Piece stored = snapshot.Pieces().Find(5 << 20).piece;
  EXPECT_EQ(seen, stored.source->View(stored.offset, 1).data()) << "the pasted bytes where they are stored";
}

// The existing scanners run on a snapshot unchanged, also across piece seams.
TEST(PieceTable, FindWorksOnASnapshotAcrossPieces) {
  engine::PieceTable table = engine::PieceTable::FromMemory(Bytes(3 << 20, 'x'), "bytes");
  const std::string needle = "needle";
  table.Insert(1000, needle.data(), 3);
  table.Insert(1003, needle.data() + 3, 3);  // typed on: one piece
  table.Insert((2 << 20) + 10, needle.data(), 6);
  table.Insert((2 << 20) + 13, "|", 1);  // cuts the second one
  const engine::PieceSnapshot snapshot = table.Snapshot();
  const engine::PatternSearch search(snapshot);
  const engine::SearchPattern pattern = engine::PreparePattern(Bytes(needle.begin(), needle.end()), false, true, {});
  EXPECT_EQ(search.FindAll(pattern, 0, snapshot.Size() - 1).positions, std::vector<int64_t>{1000});
}

// A snapshot read on another thread while the table is edited on keeps what
// it held; so do the snapshots handed over one after another, whose newest
// bytes are appended while they are read.
TEST(PieceTable, SnapshotsReadOnAnotherThreadWhileEditingGoesOn) {
  Bytes model = testutil::PatternBytes(4 << 20);
  engine::PieceTable table = engine::PieceTable::FromMemory(model, "bytes");
  std::mutex mutex;
  engine::PieceSnapshot published = table.Snapshot();
  uint64_t publishedHash = Hash(model);
  std::atomic<bool> done = false;
  std::atomic<int> checked = 0;
  std::atomic<int> wrong = 0;

  std::thread reader([&] {
    while (!done) {
      engine::PieceSnapshot snapshot;
      uint64_t expected = 0;
      {
        std::lock_guard lock(mutex);
        snapshot = published;
        expected = publishedHash;
      }
      if (Hash(snapshot) != expected) ++wrong;
      ++checked;
    }
  });

  std::mt19937_64 rng(21);
  for (int step = 0; step < 3000; ++step) {
    const auto pos = static_cast<int64_t>(rng() % (model.size() + 1));
    if (step % 97 == 0) {  // a paste large enough to start new blocks
      const Bytes paste = testutil::PatternBytes(300 << 10, static_cast<uint32_t>(step));
      table.Insert(pos, paste.data(), static_cast<int64_t>(paste.size()));
      model.insert(model.begin() + pos, paste.begin(), paste.end());
    } else if (step % 3 == 0 && pos < static_cast<int64_t>(model.size())) {
      const int64_t n = std::min<int64_t>(static_cast<int64_t>(model.size()) - pos, 5000);
      table.Remove(pos, n);
      model.erase(model.begin() + pos, model.begin() + pos + n);
    } else {
      const auto b = static_cast<uint8_t>(rng());
      table.Insert(pos, &b, 1);
      model.insert(model.begin() + pos, b);
    }
    if (step % 100 == 0) {
      const uint64_t hash = Hash(model);
      std::lock_guard lock(mutex);
      published = table.Snapshot();
      publishedHash = hash;
    }
  }
  while (checked < 20) std::this_thread::yield();
  done = true;
  reader.join();
  EXPECT_EQ(wrong, 0) << "of " << checked << " checks";
  EXPECT_EQ(Hash(table.Snapshot()), Hash(model));
}

// Undo keeps pieces: restoring a snapshot, or putting back the slice of a
// range, gives back the very pieces, and a slice pasted into another table
// keeps its sources alive there.
TEST(PieceTable, SlicesAndSnapshotsPutBackTheSamePieces) {
  const Bytes original = testutil::PatternBytes(1000);
  engine::PieceTable table = engine::PieceTable::FromMemory(original, "bytes");
  table.Insert(10, "abc", 3);
  const engine::PieceSnapshot before = table.Snapshot();

  const engine::PieceSnapshot removed = table.Slice(5, 500);
  table.Remove(5, 500);
  table.InsertPieces(5, removed);
  EXPECT_EQ(table.Snapshot().ReadRange(0, table.Size()), before.ReadRange(0, before.Size()));
  EXPECT_EQ(table.PieceCount(), before.Pieces().PieceCount()) << "the seams healed";

  table.Replace(0, table.Size(), "z", 1);
  table.Restore(before);
  EXPECT_TRUE(table.Snapshot().Pieces().SameAs(before.Pieces()));

  engine::PieceSnapshot slice;
  {
    engine::PieceTable other = engine::PieceTable::FromMemory({9, 9, 9}, "other");
    other.Insert(1, "xy", 2);
    slice = other.Slice(0, 4);
  }
  table.InsertPieces(0, slice);
  EXPECT_EQ(table.Snapshot().ReadRange(0, 5), (Bytes{9, 'x', 'y', 9, original[0]}));
}
