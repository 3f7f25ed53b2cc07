/*
 * Checks that WritePieces copies a byte range of a piece-table snapshot into an open descriptor.
 * It can write at a given offset or at the current one, over older and longer content, and across
 * file systems. Holes of a sparse source must stay unallocated yet read as zeros, progress must be
 * reported and cancellable, and bad ranges or descriptors must throw. MakeEdited applies every
 * edit both to a PieceTable and to a plain byte vector, so the vector is the expected content of
 * the document. Sparse sources come from MakeSparse, and ReadPart reads back parts of an output.
 */
#include "engine/core/WritePieces.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/EngineErrors.h"
#include "engine/core/PieceTable.h"
#include "tests/common/ErrorText.h"
#include "tests/common/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An open file that closes itself.
class Fd {
 public:
  // The mode 0600 only matters when the flags include O_CREAT. Throwing on failure keeps a test
  // from going on with a descriptor of -1.
  Fd(const std::filesystem::path& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0600)) {
    if (fd_ < 0) throw std::runtime_error("cannot open " + path.string());
  }
  ~Fd() { ::close(fd_); }
  // Copying is deleted so that two objects never close the same descriptor.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

Bytes ReadPart(const std::filesystem::path& path, int64_t pos, int64_t count) {
  const Fd fd(path, O_RDONLY);
  // A short read fails the expectation, and the unread tail of the buffer stays zero.
  Bytes out(static_cast<size_t>(count));
  EXPECT_EQ(::pread(fd.get(), out.data(), out.size(), pos), count);
  return out;
}

// A file of mostly holes: zeros, with data where given.
void MakeSparse(const std::filesystem::path& path, int64_t size, const std::vector<std::pair<int64_t, Bytes>>& data) {
  const Fd fd(path, O_WRONLY | O_CREAT | O_TRUNC);
  // ftruncate sets the length without writing data, so everything outside the pwrite calls below
  // stays a hole on file systems that keep holes.
  ASSERT_EQ(::ftruncate(fd.get(), size), 0);
  for (const auto& [at, bytes] : data)
    ASSERT_EQ(::pwrite(fd.get(), bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
}

// A file-backed document cut by every kind of edit, and its bytes.
struct EditedDocument {
  engine::PieceTable table;
  Bytes model;
};

// Starts from 6 MiB of pattern bytes so that the table holds file-backed pieces, and each replace
// below cuts them further.
EditedDocument MakeEdited(const testutil::TempDir& dir) {
  Bytes model = testutil::PatternBytes(6 << 20);
  testutil::WriteFile(dir / "source.bin", model);
  engine::PieceTable table = engine::PieceTable::OpenFile((dir / "source.bin").string());
  // Every edit is done to the table and to the model in the same way, so the two stay byte for
  // byte equal.
  const auto replace = [&](int64_t pos, int64_t count, const Bytes& bytes) {
    table.Replace(pos, count, bytes.data(), static_cast<int64_t>(bytes.size()));
    model.erase(model.begin() + pos, model.begin() + pos + count);
    model.insert(model.begin() + pos, bytes.begin(), bytes.end());
  };
  replace(0, 0, {'h', 'e', 'a', 'd'});
  // Deletes 100 bytes at 1 MiB. An empty replacement is a pure delete, just as a count of 0 above
  // is a pure insert.
  replace(1 << 20, 100, {});
  replace(3 << 20, 10, testutil::PatternBytes(2 << 20, 7));  // a large paste
  std::mt19937_64 rng(3);
  // The fixed seed makes the 200 one-byte inserts land in the same places on every run. Each
  // position is below the current size, so it is always a valid insert point.
  for (int i = 0; i < 200; ++i) replace(static_cast<int64_t>(rng() % model.size()), 0, {static_cast<uint8_t>(rng())});
  return {std::move(table), std::move(model)};
}

// Returns "/dev/shm" only when it exists and lies on a different device than the given folder.
// Otherwise it returns an empty string, which leaves out the cross-file-system case.
std::string OtherFileSystemFolder(const std::filesystem::path& than) {
  struct stat a {};
  struct stat b {};
  if (::stat(than.c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev) return {};
  return "/dev/shm";
}

}  // namespace

// The range lands from the given offset (or the current one, which moves on)
// over whatever the output held, in the same file system or another (where
// the kernel will not copy between them).
TEST(WritePieces, WritesTheRangeFromWhereTheOutputStarts) {
  testutil::TempDir dir;
  const EditedDocument doc = MakeEdited(dir);
  const auto size = static_cast<int64_t>(doc.model.size());
  struct Case {
    std::string name;
    int64_t from;
    int64_t to;
    int64_t at;
    Bytes old;  // the output's bytes before
    std::string folder = {};
  };
  std::vector<Case> cases = {
      {.name = "whole into a new file", .from = 0, .to = size, .at = 0, .old = {}},
      {.name = "a part, further on", .from = 100, .to = 5 << 20, .at = 4096, .old = {}},
      {.name = "over longer old bytes", .from = 0, .to = size, .at = 0, .old = Bytes(9 << 20, 0xEE)},
      {.name = "at the current offset", .from = 7, .to = size - 7, .at = engine::kAtCurrentOffset, .old = {}},
      {.name = "nothing", .from = 5, .to = 5, .at = 0, .old = {1, 2}},
  };
  if (const std::string other = OtherFileSystemFolder(dir.path()); !other.empty()) {
    cases.push_back({.name = "to another file system", .from = 0, .to = size, .at = 0, .old = {}, .folder = other});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testutil::TempDir outDir;
    const std::filesystem::path out =
        c.folder.empty() ? outDir / "out.bin"
                         : std::filesystem::path(c.folder) / ("dv-write-pieces-" + std::to_string(::getpid()) + ".bin");
    testutil::WriteFile(out, c.old);
    const Bytes prefix = {'p', 'r', 'e', 'f', 'i', 'x', '!'};
    Bytes expected = c.old;
    int64_t start = c.at;
    {
      const Fd fd(out, O_WRONLY);
      // Writing a 7-byte prefix first moves the descriptor's offset to 7, which is where a write
      // at the current offset has to land.
      if (c.at == engine::kAtCurrentOffset) {
        ASSERT_EQ(::write(fd.get(), prefix.data(), prefix.size()), 7);
        expected = prefix;
        start = 7;
      }
      engine::WritePieces(doc.table.Snapshot(), c.from, c.to, fd.get(), c.at, "out", nullptr);
      if (c.at == engine::kAtCurrentOffset) {
        // For this case, 7 + (size - 14) is where the offset must be afterwards.
        EXPECT_EQ(::lseek(fd.get(), 0, SEEK_CUR), start + (c.to - c.from));
      }
    }
    // Growing the expected bytes fills any gap before the start with zeros. For example, the range
    // written at 4096 into an empty file leaves 4096 zeros ahead of it.
    expected.resize(std::max<size_t>(expected.size(), static_cast<size_t>(start + c.to - c.from)));
    std::copy(doc.model.begin() + c.from, doc.model.begin() + c.to, expected.begin() + start);
    // The comparison is wrapped in EXPECT_TRUE, so a failure does not print megabytes of bytes.
    EXPECT_TRUE(testutil::ReadFile(out) == expected);
    if (!c.folder.empty()) std::filesystem::remove(out);
  }
}

// Holes of a sparse source are not written, so they stay holes: a 1 GiB
// image with one byte changed saves into about as little disk as it holds.
TEST(WritePieces, HolesOfTheSourceStayHoles) {
  testutil::TempDir dir;
  constexpr int64_t kSize = int64_t{1} << 30;
  const Bytes data = testutil::PatternBytes(64 << 10);
  // Only three 64 KiB runs hold data: at the start, in the middle and at the end. Everything else
  // is a hole.
  MakeSparse(dir / "image", kSize, {{0, data}, {kSize / 2, data}, {kSize - (64 << 10), data}});
  engine::PieceTable table = engine::PieceTable::OpenFile((dir / "image").string());
  // The overwritten byte at 300 MiB lies in a hole, so the save also has to handle a small edited
  // piece in the middle of it.
  table.Overwrite(300 << 20, "x", 1);
  {
    const Fd fd(dir / "out", O_WRONLY | O_CREAT | O_TRUNC);
    engine::WritePieces(table.Snapshot(), 0, kSize, fd.get(), 0, "out", nullptr);
  }
  struct stat st {};
  ASSERT_EQ(::stat((dir / "out").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, kSize);
  // st_blocks counts 512-byte units. Writing the holes out would allocate 1 GiB, while the data
  // runs and the changed byte need far less than 2 MiB.
  EXPECT_LE(st.st_blocks * 512, 2 << 20) << "allocated bytes";
  const engine::PieceSnapshot snapshot = table.Snapshot();
  // The probes cover the start, the changed byte, a read across the edge of the middle data run
  // and the end. They are checked against the snapshot, not against the source file.
  for (const int64_t at : {int64_t{0}, int64_t{300} << 20, kSize / 2 - 100, kSize - (80 << 10)}) {
    EXPECT_EQ(ReadPart(dir / "out", at, 80 << 10), snapshot.ReadRange(at, 80 << 10)) << at;
  }
}

// Where the output held bytes, a hole of the source must still read as zeros.
TEST(WritePieces, OldBytesUnderAHoleBecomeZeros) {
  testutil::TempDir dir;
  const Bytes data = testutil::PatternBytes(1 << 20);
  // The hole runs from 1 MiB to 7 MiB.
  MakeSparse(dir / "image", 8 << 20, {{0, data}, {7 << 20, data}});
  testutil::WriteFile(dir / "out", Bytes(6 << 20, 0xAA));  // ends inside the hole
  const engine::PieceTable table = engine::PieceTable::OpenFile((dir / "image").string());
  {
    const Fd fd(dir / "out", O_WRONLY);
    // The old 0xAA bytes between 1 MiB and 6 MiB lie over the hole, so WritePieces must make them
    // zeros even though it does not write the hole itself.
    engine::WritePieces(table.Snapshot(), 0, table.Size(), fd.get(), 0, "out", nullptr);
  }
  EXPECT_TRUE(testutil::ReadFile(dir / "out") == testutil::ReadFile(dir / "image"));
}

TEST(WritePieces, ReportsEachNewPercentAndCancels) {
  testutil::TempDir dir;
  testutil::WriteFile(dir / "big", testutil::PatternBytes(64 << 20));
  engine::PieceTable table = engine::PieceTable::OpenFile((dir / "big").string());
  // The 5 inserted bytes split the file into more than one piece, 40 MiB into 64 MiB.
  table.Insert(40 << 20, "typed", 5);

  // The reports of one save; when cancelled, those up to the cancel.
  const auto run = [&](int64_t from, int64_t to, std::optional<int> cancelAt, std::vector<int>& seen) {
    const Fd fd(dir / "out", O_WRONLY | O_CREAT | O_TRUNC);
    engine::WritePieces(table.Snapshot(), from, to, fd.get(), 0, "name",
                        [&](engine::ProgressKind kind, const std::string& name, int percent, bool& cancel) {
                          EXPECT_EQ(kind, engine::ProgressKind::Save);
                          EXPECT_EQ(name, "name");
                          seen.push_back(percent);
                          cancel = cancelAt && percent >= *cancelAt;
                        });
  };
  std::vector<int> seen;
  run(0, table.Size(), std::nullopt, seen);
  // Reports start at 0 and end at 100, and they strictly rise, so no percent is reported twice.
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.back(), 100);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]);
  seen.clear();
  run(3, 3, std::nullopt, seen);
  // Even an empty range reports both 0 and 100.
  EXPECT_EQ(seen, (std::vector<int>{0, 100}));

  // A cancel asked for at the 100 report still throws, so the cancel is honoured after the last
  // report too.
  for (const int cancelAt : {0, 50, 100}) {
    seen.clear();
    EXPECT_THROW(run(0, table.Size(), cancelAt, seen), engine::EOperationCancelled);
    ASSERT_FALSE(seen.empty());
    EXPECT_GE(seen.back(), cancelAt) << "no report after the cancel";
    if (seen.size() > 1) {
      // The report before the last one was still below cancelAt. That shows the write stops right
      // after the callback sets cancel.
      EXPECT_LT(seen[seen.size() - 2], cancelAt);
    }
  }
}

TEST(WritePieces, RefusesRangesOutsideTheDataAndReportsWriteErrors) {
  testutil::TempDir dir;
  const engine::PieceTable table = engine::PieceTable::FromMemory(Bytes(100, 1), "bytes");
  testutil::WriteFile(dir / "out", Bytes{});
  const Fd readOnly(dir / "out", O_RDONLY);
  const Fd writable(dir / "out", O_WRONLY);
  const auto write = [&](int64_t from, int64_t to, int fd, int64_t at) {
    return [=, &table] { engine::WritePieces(table.Snapshot(), from, to, fd, at, "out", nullptr); };
  };
  // The four calls have a negative start, an end past the 100 bytes, an end before the start, and
  // an offset of -2. Each is refused with the out-of-bounds message.
  for (const auto& call : {write(-1, 10, writable.get(), 0), write(0, 101, writable.get(), 0),
                           write(10, 9, writable.get(), 0), write(0, 10, writable.get(), -2)}) {
    EXPECT_EQ(testutil::ErrorOf<engine::EMPDatavisor>(call), engine::kOutOfBoundsMessage);
  }
  // A descriptor opened read-only makes the write fail with EBADF, and the system's text for it
  // appears in the EWriteError message.
  EXPECT_EQ(testutil::ErrorOf<engine::EWriteError>(write(0, 100, readOnly.get(), 0)),
            "Stream write error (Bad file descriptor)");
}
