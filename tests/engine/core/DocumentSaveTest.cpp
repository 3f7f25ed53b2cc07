#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AtomicFileWriter.h"
#include "engine/core/Document.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/FileStream.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/PieceTable.h"
#include "engine/core/WritePieces.h"
#include "tests/common/ErrorText.h"
#include "tests/common/TempDir.h"

// Saving writes the document's pieces straight into the output file: the
// bytes must come out exact whatever the pieces read, also when the output is
// the very file they were opened from, and holes of a sparse file stay holes.

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using testutil::ErrorOf;
using testutil::PatternBytes;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;

namespace {

Bytes Contents(const engine::Document& d) { return d.Bytes().ReadRange(0, d.Size()); }

struct stat StatOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// A file of holes with the given bytes planted; empty when the file system
// does not keep holes (then nothing here can be learned about them).
using Planted = std::vector<std::pair<int64_t, Bytes>>;
bool MakeSparse(const fs::path& path, int64_t size, const Planted& planted) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0 && ::ftruncate(fd, size) == 0;
  for (const auto& [at, bytes] : planted) {
    ok = ok && ::pwrite(fd, bytes.data(), bytes.size(), at) == static_cast<ssize_t>(bytes.size());
  }
  if (fd >= 0) ::close(fd);
  return ok && StatOf(path).st_blocks * 512 < (int64_t{16} << 20);
}

// Compares a sparse file with what it should hold: size, and every byte of
// its data; what lies in holes reads as zeros, so only zeros are expected there.
void ExpectSparseContent(const fs::path& path, int64_t size, const Planted& planted) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(StatOf(path).st_size, size);
  const auto expectedAt = [&](int64_t pos) -> uint8_t {
    for (const auto& [at, bytes] : planted) {
      if (pos >= at && pos < at + static_cast<int64_t>(bytes.size())) return bytes[static_cast<size_t>(pos - at)];
    }
    return 0;
  };
  for (const auto& [at, bytes] : planted) {
    Bytes got(bytes.size());
    ASSERT_EQ(::pread(fd, got.data(), got.size(), at), static_cast<ssize_t>(got.size()));
    EXPECT_TRUE(got == bytes) << "planted at " << at;
  }
  int64_t wrong = -1;
  Bytes buffer(1 << 20);
  for (int64_t pos = 0; wrong < 0 && (pos = ::lseek(fd, pos, SEEK_DATA)) >= 0;) {
    const int64_t end = std::min<int64_t>(::lseek(fd, pos, SEEK_HOLE), pos + static_cast<int64_t>(buffer.size()));
    ASSERT_EQ(::pread(fd, buffer.data(), static_cast<size_t>(end - pos), pos), end - pos);
    for (int64_t i = pos; i < end && wrong < 0; ++i) {
      if (buffer[static_cast<size_t>(i - pos)] != expectedAt(i)) wrong = i;
    }
    pos = end;
  }
  ::close(fd);
  EXPECT_EQ(wrong, -1) << "first wrong byte";
}

}  // namespace

// The old file is rewritten where the pieces read it: bytes inserted near
// the start make every later piece read old offsets that the write is about
// to overwrite, in pieces large enough to be copied inside the kernel.
TEST(DocumentSave, RewritingTheOpenedFileWritesItsOldBytesExactly) {
  struct Case {
    const char* name;
    bool inPlace;     // the writer for a closed folder
    bool hardLinked;  // the renaming writer rewrites a linked file in place too
  };
  for (const Case& c : {Case{.name = "in place", .inPlace = true, .hardLinked = false},
                        Case{.name = "hard-linked", .inPlace = false, .hardLinked = true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "a.bin";
    Bytes expected = PatternBytes(size_t{24} << 20, 5);
    WriteFile(file, expected);
    if (c.hardLinked) fs::create_hard_link(file, dir / "link.bin");
    const ino_t inode = StatOf(file).st_ino;
    engine::Document doc;
    doc.SetCreateBackup(false);
    doc.LoadFromFile(file.string(), nullptr);
    doc.Insert(3, "front", 5);
    expected.insert(expected.begin() + 3, {'f', 'r', 'o', 'n', 't'});
    doc.Remove(int64_t{20} << 20, 1000);
    expected.erase(expected.begin() + (20 << 20), expected.begin() + (20 << 20) + 1000);
    doc.Write(int64_t{22} << 20, "x", 1);
    expected[size_t{22} << 20] = 'x';

    if (c.inPlace) {
      doc.SaveToFileInPlace(file.string(), true, nullptr);
    } else {
      doc.SaveToFile(file.string(), true, nullptr);
    }
    EXPECT_TRUE(ReadFile(file) == expected);
    EXPECT_EQ(StatOf(file).st_ino, inode);
    // The document reads the written file now, and holds the same bytes.
    EXPECT_EQ(doc.LoadedIdentity().inode, inode);
    EXPECT_TRUE(Contents(doc) == expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), c.hardLinked ? 2 : 1)
        << "no copy of the old content left behind";
  }
}

// A 1 GiB image with a few blocks of data, saved after a one-byte edit,
// takes about as little disk as before and holds the same bytes.
TEST(DocumentSave, HolesOfASparseFileStayHoles) {
  TempDir dir;
  const fs::path file = dir / "image.bin";
  constexpr int64_t kSize = int64_t{1} << 30;
  Planted planted = {{0, PatternBytes(64 << 10, 1)},
                     {kSize / 2, PatternBytes(64 << 10, 2)},
                     {kSize - (64 << 10), PatternBytes(64 << 10, 3)}};
  if (!MakeSparse(file, kSize, planted)) GTEST_SKIP() << "the file system keeps no holes";
  engine::Document doc;
  doc.SetCreateBackup(false);
  doc.LoadFromFile(file.string(), nullptr);
  doc.Write(int64_t{300} << 20, "x", 1);
  planted.push_back({int64_t{300} << 20, {'x'}});

  doc.SaveToFile(file.string(), true, nullptr);
  EXPECT_LE(StatOf(file).st_blocks * 512, int64_t{4} << 20) << "allocated bytes";
  ExpectSparseContent(file, kSize, planted);
  EXPECT_EQ(doc.ByteAt(int64_t{300} << 20), 'x');
  EXPECT_FALSE(doc.Modified());
}

// Save Selection As of a range that 32 bits cannot hold: 3 GiB of an edited
// 5 GiB image, from beyond 1 GiB to beyond 4 GiB, goes into the writer's
// file with its markers where they belong and its holes kept.
TEST(DocumentSave, ARangeBeyond32BitPositionsIsSaved) {
  TempDir dir;
  const fs::path image = dir / "image.bin";
  constexpr int64_t kSize = int64_t{5} << 30;
  constexpr int64_t kFrom = (int64_t{3} << 29) + 3;
  constexpr int64_t kCount = int64_t{3} << 30;
  const Bytes marker = {'M', 'A', 'R', 'K'};
  const Planted inImage = {{kFrom - 7, marker},
                           {(int64_t{2} << 30) + 7, marker},
                           {(int64_t{4} << 30) + 12345, marker},
                           {kFrom + kCount - 7, marker}};
  if (!MakeSparse(image, kSize, inImage)) GTEST_SKIP() << "the file system keeps no holes or no 5 GiB files";
  engine::PieceTable table = engine::PieceTable::OpenFile(image.string());
  table.Insert(1, "typed", 5);  // every marker moves 5 on

  const fs::path part = dir / "part.bin";
  std::vector<int> percents;
  {
    engine::AtomicFileWriter writer(part.string());
    engine::WritePiecesToStream(table.Snapshot(), kFrom, kFrom + kCount, writer.Stream(), "part.bin",
                                [&](engine::ProgressKind, const std::string&, int percent, bool&) {
                                  percents.push_back(percent);
                                });
    EXPECT_EQ(writer.Stream().Position(), kCount);
    writer.Commit();
  }
  // Seen from the range, every marker moved 5 on and kFrom back; the first
  // and the last are cut by its ends.
  const Planted inPart = {{0, {'R', 'K'}},
                          {(int64_t{2} << 30) + 12 - kFrom, marker},
                          {(int64_t{4} << 30) + 12350 - kFrom, marker},
                          {kCount - 2, {'M', 'A'}}};
  ExpectSparseContent(part, kCount, inPart);
  EXPECT_LE(StatOf(part).st_blocks * 512, int64_t{4} << 20) << "allocated bytes";
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(percents.back(), 100);
}

// A range lands at the stream's position, which moves past it, whether the
// stream is a file (written from the pieces) or memory (copied by chunks); a
// range beyond the data writes nothing.
TEST(DocumentSave, RangeGoesToTheStreamFromItsPosition) {
  TempDir dir;
  const Bytes original = PatternBytes(size_t{6} << 20, 9);
  WriteFile(dir / "source.bin", original);
  engine::Document doc;
  doc.LoadFromFile((dir / "source.bin").string(), nullptr);
  doc.Insert(1 << 20, "typed", 5);
  const Bytes all = Contents(doc);
  constexpr int64_t kStart = 1000;
  const int64_t count = doc.Size() - 2 * kStart;
  Bytes expected = {'o', 'l', 'd'};
  expected.insert(expected.end(), all.begin() + kStart, all.begin() + kStart + count);

  struct Case {
    const char* name;
    std::unique_ptr<engine::ByteStream> stream;
    std::function<Bytes()> written;
  };
  auto memory = std::make_unique<engine::MemoryStream>();
  auto* memoryStream = memory.get();
  const fs::path out = dir / "out.bin";
  auto file = std::make_unique<engine::FileStream>(::open(out.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600),
                                                   out.string());
  std::vector<Case> cases;
  cases.push_back({.name = "memory",
                   .stream = std::move(memory),
                   .written = [&] { return Bytes(memoryStream->Memory(), memoryStream->Memory() + memoryStream->Size()); }});
  cases.push_back({.name = "file", .stream = std::move(file), .written = [&] { return ReadFile(out); }});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.stream->WriteBuffer("old", 3);
    doc.SaveRangeToStream(*c.stream, kStart, count, nullptr);
    EXPECT_EQ(c.stream->Position(), 3 + count);
    EXPECT_TRUE(c.written() == expected);
    EXPECT_EQ(ErrorOf([&] { doc.SaveRangeToStream(*c.stream, doc.Size() - 3, 4, nullptr); }),
              engine::kOutOfBoundsMessage);
    EXPECT_EQ(c.stream->Position(), 3 + count);
  }
}

// Nothing writes a file while reading it: the output being a file the
// pieces read is refused before a byte changes.
TEST(DocumentSave, PiecesAreNeverWrittenOverTheFileTheyRead) {
  TempDir dir;
  const Bytes original = PatternBytes(size_t{2} << 20, 4);
  WriteFile(dir / "a.bin", original);
  engine::PieceTable table = engine::PieceTable::OpenFile((dir / "a.bin").string());
  table.Insert(0, "x", 1);
  const int fd = ::open((dir / "a.bin").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_THROW(engine::WritePieces(table.Snapshot(), 0, table.Size(), fd, 0, "a.bin", nullptr), std::logic_error);
  ::close(fd);
  EXPECT_TRUE(ReadFile(dir / "a.bin") == original);
}
