// Long random sequences of edits, snapshots and restores on a piece table and
// on a plain model of its bytes; both must agree after every step, and every
// snapshot must still hold what it held when it was taken.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FileSource.h"
#include "engine/core/PieceTable.h"
#include "tests/common/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// hi must not be less than lo.
int64_t Pick(std::mt19937_64& rng, int64_t lo, int64_t hi) {  // in [lo, hi]
  return lo + static_cast<int64_t>(rng() % static_cast<uint64_t>(hi - lo + 1));
}

// Each random word fills eight bytes; the last word is cut to what remains.
Bytes RandomBytes(std::mt19937_64& rng, int64_t count) {
  Bytes bytes(static_cast<size_t>(count));
  for (size_t i = 0; i < bytes.size(); i += 8) {
    const uint64_t word = rng();
    std::memcpy(bytes.data() + i, &word, std::min<size_t>(8, bytes.size() - i));
  }
  return bytes;
}

// The chunks of a walk over [from, to), joined.
Bytes Walked(const engine::DocumentBytes& bytes, int64_t from, int64_t to) {
  Bytes out;
  bytes.ForEachChunk(from, to, [&](const uint8_t* data, size_t size) {
    // Every chunk handed out must hold at least one byte.
    EXPECT_GT(size, 0u);
    out.insert(out.end(), data, data + size);
    return true;
  });
  return out;
}

// --- Documents small enough to model as a byte vector ---------------------

struct Base {
  std::string name;
  // Builds a table from the given bytes; the temp directory holds any file it needs.
  std::function<engine::PieceTable(const Bytes& bytes, const testutil::TempDir& dir)> open;
};

// In memory, read from a file by path, and an empty table that ignores the bytes.
const Base kBases[] = {
    {.name = "memory",
     .open = [](const Bytes& b, const testutil::TempDir&) { return engine::PieceTable::FromMemory(b, "memory"); }},
    {.name = "file through the cache",
     .open =
         [](const Bytes& b, const testutil::TempDir& dir) {
           // The temp dir is declared before the table in RunAgainstVector, so the table is
           // destroyed first.
           testutil::WriteFile(dir / "base.bin", b);
           return engine::PieceTable::OpenFile((dir / "base.bin").string());
         }},
    {.name = "empty", .open = [](const Bytes&, const testutil::TempDir&) { return engine::PieceTable(); }},
};

// Runs 600 random steps on the table and on a byte vector; sizes must agree after each step, full
// contents every 50 steps and at the end, and each kept snapshot must still read as its saved
// bytes.
void RunAgainstVector(const Base& base, uint64_t seed) {
  SCOPED_TRACE(base.name + ", seed " + std::to_string(seed));
  testutil::TempDir dir;
  std::mt19937_64 rng(seed);
  // The empty base ignores the bytes, so its model must start empty too.
  Bytes model = base.name == "empty" ? Bytes{} : RandomBytes(rng, 2 << 20);
  engine::PieceTable table = base.open(model, dir);
  // Each snapshot paired with a copy of the model at the moment it was taken.
  std::vector<std::pair<engine::PieceSnapshot, Bytes>> kept;

  // Mostly small edits; now and then one large enough to be handed out in place.
  const auto count = [&](int64_t most) {
    // One in sixteen up to 2 MiB, else up to 40, never more than most, which keeps removals inside
    // the data.
    return std::min(most, rng() % 16 == 0 ? Pick(rng, 0, 2 << 20) : Pick(rng, 0, 40));
  };
  for (int step = 0; step < 600; ++step) {
    const auto size = static_cast<int64_t>(model.size());
    // pos may equal size, so inserts can append.
    const int64_t pos = Pick(rng, 0, size);
    const auto at = model.begin() + pos;
    // Cases 0 to 7 edit, snapshot or restore; the ninth value falls to the reading default.
    switch (rng() % 9) {
      case 0: {
        const Bytes bytes = RandomBytes(rng, count(INT64_MAX));
        table.Insert(pos, bytes.data(), static_cast<int64_t>(bytes.size()));
        model.insert(at, bytes.begin(), bytes.end());
        break;
      }
      case 1: {
        // Capped at the bytes after pos, so the removal stays in range.
        const int64_t n = count(size - pos);
        table.Remove(pos, n);
        model.erase(at, at + n);
        break;
      }
      case 2: {
        const int64_t n = count(size - pos);
        const Bytes bytes = RandomBytes(rng, count(INT64_MAX));
        table.Replace(pos, n, bytes.data(), static_cast<int64_t>(bytes.size()));
        model.erase(at, at + n);
        // The position is recomputed because the erase invalidated at.
        model.insert(model.begin() + pos, bytes.begin(), bytes.end());
        break;
      }
      case 3: {
        const Bytes bytes = RandomBytes(rng, count(INT64_MAX));
        table.Overwrite(pos, bytes.data(), static_cast<int64_t>(bytes.size()));
        // An overwrite past the end lengthens the document, so the model grows before the copy.
        model.resize(std::max(model.size(), static_cast<size_t>(pos) + bytes.size()));
        std::copy(bytes.begin(), bytes.end(), model.begin() + pos);
        break;
      }
      case 4: {  // a run of typing
        // Each byte lands right after the one before, as typing does.
        for (int64_t i = 0, n = Pick(rng, 1, 30); i < n; ++i) {
          const auto b = static_cast<uint8_t>(rng());
          table.Insert(pos + i, &b, 1);
          model.insert(model.begin() + pos + i, b);
        }
        break;
      }
      case 5: {  // pieces copied and pasted elsewhere
        const int64_t from = Pick(rng, 0, size);
        const int64_t n = count(size - from);
        // The slice holds the bytes before this step's edit, as does the model copy taken before
        // its erase.
        const engine::PieceSnapshot slice = table.Slice(from, n);
        // Half the time the paste replaces nothing and is a plain insert.
        const int64_t oldCount = rng() % 2 ? 0 : count(size - pos);
        table.ReplaceWithPieces(pos, oldCount, slice);
        const Bytes copied(model.begin() + from, model.begin() + from + n);
        model.erase(at, at + oldCount);
        model.insert(model.begin() + pos, copied.begin(), copied.end());
        break;
      }
      case 6:
        kept.emplace_back(table.Snapshot(), model);
        // At most six are kept; the oldest is dropped.
        if (kept.size() > 6) kept.erase(kept.begin());
        break;
      case 7:
        if (!kept.empty()) {
          const auto& [snapshot, bytes] =
              kept[static_cast<size_t>(Pick(rng, 0, static_cast<int64_t>(kept.size()) - 1))];
          table.Restore(snapshot);
          model = bytes;
        }
        break;
      default: {  // bytes read at random, and a walk over a random range
        const int64_t from = Pick(rng, 0, size);
        // A walk of up to 5 MiB, which may cross many pieces.
        const int64_t to = Pick(rng, from, std::min(size, from + (int64_t{5} << 20)));
        ASSERT_EQ(Walked(table.Snapshot(), from, to), Bytes(model.begin() + from, model.begin() + to)) << step;
        const int64_t n = std::min<int64_t>(size - pos, 64);
        ASSERT_EQ(table.Snapshot().ReadRange(pos, n), Bytes(at, at + n)) << step;
        break;
      }
    }
    ASSERT_EQ(table.Size(), static_cast<int64_t>(model.size())) << step;
    if (step % 50 == 0) {
      // Compares the whole document, also at step 0.
      ASSERT_EQ(table.Snapshot().ReadRange(0, table.Size()), model) << step;
    }
  }
  EXPECT_EQ(table.Snapshot().ReadRange(0, table.Size()), model);
  // Later edits and restores must not have changed what any kept snapshot holds.
  for (const auto& [snapshot, bytes] : kept) EXPECT_EQ(Walked(snapshot, 0, snapshot.Size()), bytes);
}

TEST(PieceTableRandom, AgreesWithAByteVector) {
  for (const Base& base : kBases) {
    for (const uint64_t seed : {1, 2, 3}) RunAgainstVector(base, seed);
  }
}

// --- A sparse file of more than 4 GiB, modelled as a list of edits --------

// The file: zeros, except for a few marked bytes.
struct SparseFile {
  // Offset of each marked byte and its value; every other byte of the file is zero.
  std::map<int64_t, uint8_t> marks;

  void Fill(int64_t offset, uint8_t* out, int64_t count) const {
    std::fill(out, out + count, 0);
    // Starts at the first mark at or after offset and stops at the range's end.
    for (auto it = marks.lower_bound(offset); it != marks.end() && it->first < offset + count; ++it) {
      out[it->first - offset] = it->second;
    }
  }
};

// The document as the file's stretches and literal bytes, edited by splicing.
class EditList {
 public:
  // One part covering the whole file unedited.
  EditList(const SparseFile& file, int64_t size) : file_(&file) {
    parts_.push_back({.fileOffset = 0, .length = size, .literal = {}});
  }

  int64_t Size() const {
    int64_t n = 0;
    for (const Part& p : parts_) n += p.length;
    return n;
  }

  // Splits at pos, then at pos + count; the second split only adds parts after the first index, so
  // it stays valid; the parts between are dropped and the bytes put in as one literal part.
  void Replace(int64_t pos, int64_t count, const Bytes& bytes) {
    const size_t first = SplitAt(pos);
    const size_t last = SplitAt(pos + count);
    parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(first),
                 parts_.begin() + static_cast<std::ptrdiff_t>(last));
    // Empty bytes add no part, so no part has length zero.
    if (!bytes.empty()) {
      parts_.insert(parts_.begin() + static_cast<std::ptrdiff_t>(first),
                    {.fileOffset = -1, .length = static_cast<int64_t>(bytes.size()), .literal = bytes});
    }
  }

  Bytes Read(int64_t pos, int64_t count) const {
    Bytes out(static_cast<size_t>(count));
    int64_t start = 0;
    for (const Part& p : parts_) {
      // a and b bound the overlap of this part with the requested range.
      const int64_t a = std::max(pos, start);
      const int64_t b = std::min(pos + count, start + p.length);
      if (a < b) {
        uint8_t* dest = out.data() + (a - pos);
        if (p.fileOffset >= 0) {
          file_->Fill(p.fileOffset + (a - start), dest, b - a);
        } else {
          std::copy_n(p.literal.begin() + (a - start), b - a, dest);
        }
      }
      start += p.length;
    }
    return out;
  }

 private:
  struct Part {
    int64_t fileOffset = -1;  // -1: literal bytes
    int64_t length = 0;
    Bytes literal;
  };

  // The index of the part that starts at pos, cutting one when needed.
  size_t SplitAt(int64_t pos) {
    // A part of length 10 starting at 0 cut at 4 keeps 4 bytes and gains a tail of 6 whose file
    // offset moves on by 4; index 1 is returned.
    int64_t start = 0;
    for (size_t i = 0; i < parts_.size(); ++i) {
      if (pos == start) return i;
      Part& p = parts_[i];
      if (pos < start + p.length) {
        const int64_t cut = pos - start;
        Part tail = p;
        tail.length -= cut;
        if (p.fileOffset >= 0) {
          tail.fileOffset += cut;
        } else {
          // The tail keeps the literal bytes after the cut, the head those before it.
          tail.literal.erase(tail.literal.begin(), tail.literal.begin() + cut);
          p.literal.resize(static_cast<size_t>(cut));
        }
        p.length = cut;
        parts_.insert(parts_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
        return i + 1;
      }
      start += p.length;
    }
    // A pos at the end gives the index past the last part, where an insert appends.
    return parts_.size();
  }

  // The file is shared, not copied, by every copy of the list, so it must outlive them all.
  const SparseFile* file_;
  std::vector<Part> parts_;
};

TEST(PieceTableRandom, AgreesWithAnEditListOverASparseFileBeyond4GiB) {
  // More than 5 GiB, so offsets beyond 4 GiB are exercised.
  constexpr int64_t kFileSize = (int64_t{5} << 30) + 12345;
  constexpr int64_t k4G = int64_t{1} << 32;
  testutil::TempDir dir;
  const std::string path = (dir / "sparse.img").string();
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // Extends the file to its full size without writing its bytes; a file system that cannot do so
    // skips the test.
    const bool made = ::ftruncate(fd, kFileSize) == 0;
    ::close(fd);
    // The descriptor is closed before skipping.
    if (!made) GTEST_SKIP() << "the file system cannot hold a file of " << kFileSize << " bytes";
  }
  std::mt19937_64 rng(11);
  SparseFile file;
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < 200; ++i) {
      // The first hundred marks fall within 5000 bytes of 4 GiB, the rest anywhere.
      const int64_t at = i < 100 ? Pick(rng, k4G - 5000, k4G + 5000) : Pick(rng, 0, kFileSize - 1);
      // The low bit set makes each mark nonzero, so it differs from the zero background.
      const auto b = static_cast<uint8_t>(rng() | 1);
      ASSERT_EQ(::pwrite(fd, &b, 1, at), 1);
      file.marks[at] = b;
    }
    ::close(fd);
  }

  engine::PieceTable table = engine::PieceTable::OpenFile(path);
  EditList model(file, kFileSize);
  std::vector<std::pair<engine::PieceSnapshot, EditList>> kept;
  // Start, both sides of 4 GiB, and the last byte, seeded before any edit.
  std::vector<int64_t> touched = {0, k4G - 1, k4G, kFileSize - 1};
  // Positions near 4 GiB, near what was edited, or anywhere.
  const auto where = [&](int64_t size) {
    switch (rng() % 3) {
      // Clamped into [0, size].
      case 0: return std::clamp<int64_t>(Pick(rng, k4G - 3000, k4G + 3000), 0, size);
      case 1: return std::clamp<int64_t>(touched[rng() % touched.size()] + Pick(rng, -100, 100), 0, size);
      default: return Pick(rng, 0, size);
    }
  };
  for (int step = 0; step < 400; ++step) {
    const int64_t size = table.Size();
    const int64_t pos = where(size);
    // One step in eight takes up to 2 GiB, so ranges may span 4 GiB; capped at the bytes after
    // pos.
    const int64_t count =
        std::min<int64_t>(size - pos, rng() % 8 == 0 ? Pick(rng, 0, int64_t{1} << 31) : Pick(rng, 0, 300));
    // One step in three has no bytes, testing empty inserts, replaces and overwrites.
    const Bytes bytes = RandomBytes(rng, rng() % 3 == 0 ? 0 : Pick(rng, 1, 100));
    const auto n = static_cast<int64_t>(bytes.size());
    switch (rng() % 6) {
      case 0:
        table.Insert(pos, bytes.data(), n);
        model.Replace(pos, 0, bytes);
        break;
      case 1:
        table.Remove(pos, count);
        model.Replace(pos, count, {});
        break;
      case 2:
        table.Replace(pos, count, bytes.data(), n);
        model.Replace(pos, count, bytes);
        break;
      case 3:
        table.Overwrite(pos, bytes.data(), n);
        // Only the new bytes that land inside the document replace old ones: size 10, pos 8, 5
        // bytes replaces 2 and leaves 13.
        model.Replace(pos, std::min(n, size - pos), bytes);
        break;
      // Unlike the vector test, kept snapshots are never dropped.
      case 4: kept.emplace_back(table.Snapshot(), model); break;
      default:
        if (!kept.empty()) {
          const size_t k = rng() % kept.size();
          table.Restore(kept[k].first);
          model = kept[k].second;
        }
        break;
    }
    // Every position is recorded so later edits and the final walks return to edited spots.
    touched.push_back(pos);
    ASSERT_EQ(table.Size(), model.Size()) << step;
    // Up to 400 bytes around pos, clamped to the document.
    const int64_t from = std::clamp<int64_t>(pos - 200, 0, table.Size());
    const int64_t to = std::min(table.Size(), from + 400);
    ASSERT_EQ(table.Snapshot().ReadRange(from, to - from), model.Read(from, to - from)) << step;
  }
  // Walks across the edits of each snapshot, several MiB long.
  for (const auto& [snapshot, list] : kept) {
    for (int i = 0; i < 3; ++i) {
      // Each walk starts 3 MiB before an edited position and runs up to 6 MiB, clamped to the
      // snapshot.
      const int64_t from =
          std::clamp<int64_t>(touched[rng() % touched.size()] - (int64_t{3} << 20), 0, snapshot.Size());
      const int64_t to = std::min(snapshot.Size(), from + (int64_t{6} << 20));
      ASSERT_EQ(Walked(snapshot, from, to), list.Read(from, to - from));
    }
  }
}

}  // namespace
