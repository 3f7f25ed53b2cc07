#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/SearchCommands.h"
#include "tests/common/SparseFile.h"
#include "tests/common/TempDir.h"
#include "tests/engine/core/EditorProbe.h"

// A 16 GiB sparse disk image taken through a whole session: open, go near
// its end and type, find a marker, insert a byte at 15 GiB and save over the
// image. The image on disk must then hold exactly the expected bytes, and its
// holes must still be holes.

namespace fs = std::filesystem;

namespace {

constexpr int64_t kSize = int64_t{16} << 30;
constexpr int64_t kTyped = 0x3FFFFFFF0;
constexpr int64_t kInsertAt = int64_t{15} << 30;
constexpr int64_t kMarkerAt = kSize - (int64_t{1} << 20);
const std::string kMarker = "PLANTED-MARKER";

// What the saved image holds at pos, from the few bytes that are not zero.
std::map<int64_t, uint8_t> ExpectedNonZero() {
  std::map<int64_t, uint8_t> bytes{{0, 'h'}, {1, 'e'}, {2, 'a'}, {3, 'd'}};
  bytes[kInsertAt] = 'I';
  // Everything from the insertion on is one byte further.
  for (size_t i = 0; i < kMarker.size(); ++i) bytes[kMarkerAt + 1 + static_cast<int64_t>(i)] = kMarker[i];
  bytes[kTyped + 1] = 0xAB;
  return bytes;
}

TEST(HugeSparseFile, ASessionOverSixteenGibibytesSavesExactlyItsBytesAndKeepsTheHoles) {
  testutil::TempDir dir;
  const fs::path file = dir / "disk.img";
  std::map<int64_t, uint8_t> planted{{0, 'h'}, {1, 'e'}, {2, 'a'}, {3, 'd'}};
  for (size_t i = 0; i < kMarker.size(); ++i) planted[kMarkerAt + static_cast<int64_t>(i)] = kMarker[i];
  if (!testutil::MakeSparseFile(file, kSize, planted)) GTEST_SKIP() << "the file system holds no 16 GiB sparse file";

  EditorProbe editor;
  editor.LoadFromFile(file.string());
  ASSERT_EQ(editor.DataSize(), kSize);

  editor.Place(kTyped);
  editor.Type(U"AB");
  EXPECT_EQ(editor.ReadByte(kTyped), 0xAB);

  editor.Place(kInsertAt);
  const engine::SearchData marker{.bytes = {kMarker.begin(), kMarker.end()}, .ignoreCase = false, .isText = true};
  EXPECT_EQ(engine::FindNext(editor, marker).position, kMarkerAt);

  editor.InsertBuffer("I", 1, false, "Insert", kInsertAt);
  ASSERT_EQ(editor.DataSize(), kSize + 1);
  editor.SetCreateBackup(false);
  editor.SaveToFile(file.string(), true);

  // Holes read as zeros, and every expected byte that is not zero is checked
  // by itself; so the data extents compared in full cover the whole image.
  const std::map<int64_t, uint8_t> expected = ExpectedNonZero();
  const int fd = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  struct stat st {};
  ASSERT_EQ(::fstat(fd, &st), 0);
  EXPECT_EQ(st.st_size, kSize + 1);
  ASSERT_LT(int64_t{st.st_blocks} * 512, int64_t{64} << 20) << "the holes were written out";
  for (const auto& [pos, value] : expected) {
    uint8_t byte = 0;
    ASSERT_EQ(::pread(fd, &byte, 1, pos), 1);
    EXPECT_EQ(byte, value) << "at " << pos;
  }
  std::vector<uint8_t> chunk(1 << 20);
  for (off_t data = ::lseek(fd, 0, SEEK_DATA); data >= 0 && data < st.st_size;) {
    const off_t hole = ::lseek(fd, data, SEEK_HOLE);
    for (off_t at = data; at < hole;) {
      const auto n = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(chunk.size()), hole - at));
      ASSERT_EQ(::pread(fd, chunk.data(), n, at), static_cast<ssize_t>(n));
      for (size_t i = 0; i < n; ++i) {
        const auto found = expected.find(at + static_cast<off_t>(i));
        const uint8_t want = found == expected.end() ? 0 : found->second;
        ASSERT_EQ(chunk[i], want) << "at " << at + static_cast<off_t>(i);
      }
      at += static_cast<off_t>(n);
    }
    data = ::lseek(fd, hole, SEEK_DATA);
  }
  ::close(fd);
}

}  // namespace
