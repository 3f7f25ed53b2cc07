/*
 * Tests PhysicalMemoryReader, which reads a range given by SetStartAddress and SetMemorySize from
 * a ByteSource. The reader is built from a file path or from an opener that returns a source, and
 * RefreshData fills Buffer for the typed accessors. The fixture writes a 1 MiB pattern file into a
 * temporary directory and keeps the same bytes for comparison. The tests cover page-aligned reads,
 * accessors that answer zero outside the buffer, failures that leave no data and refuse to save,
 * the access hints, dump files that replace older ones only when complete, and cancellation.
 */
#include "sysdata/core/PhysicalMemoryReader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "engine/core/EngineErrors.h"
#include "sysdata/core/FileSource.h"
#include "sysdata/core/MemorySource.h"
#include "tests/common/ErrorText.h"
#include "tests/common/TempDir.h"

namespace {

using sysdata::ByteSource;
using sysdata::PhysicalMemoryReader;
using testutil::ErrorOf;

constexpr size_t kImageSize = 0x100000;

// Hands out bytes like MemorySource and notes where every read started.
class RecordingSource : public sysdata::MemorySource {
 public:
  // Keeps a reference to offsets, so the vector has to outlive the source.
  RecordingSource(std::vector<uint8_t> bytes, std::vector<uint64_t>& offsets)
      : MemorySource(std::move(bytes)), offsets_(offsets) {}
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override {
    // The offset is recorded before delegating, so reads that fail are logged too.
    offsets_.push_back(offset);
    return MemorySource::ReadAt(offset, buffer, count);
  }

 private:
  std::vector<uint64_t>& offsets_;
};

// Refuses every read with the given error, as /dev/mem does for ranges it keeps.
class RefusingSource : public ByteSource {
 public:
  explicit RefusingSource(int error) : error_(error) {}
  // Throws on every call, so the reader's error text has to come from the source's message and
  // error code.
  size_t ReadAt(uint64_t, void*, size_t) override { throw sysdata::ESourceError("Cannot read /dev/mem", error_); }
  const std::string& Name() const override { return name_; }

 private:
  int error_;
  std::string name_ = "/dev/mem";
};

class PhysicalMemoryReaderTest : public testing::Test {
 protected:
  // The same bytes are written to mem.img and kept in image to compare against.
  PhysicalMemoryReaderTest() : image(testutil::PatternBytes(kImageSize, 7)) { testutil::WriteFile(imageFile(), image); }
  std::string imageFile() const { return (dir / "mem.img").string(); }

  testutil::TempDir dir;
  std::vector<uint8_t> image;
};

// Reads must start on page boundaries, yet the buffer must hold exactly the requested range, e.g.
// start 0xC0123 is read from 0xC0000 and then trimmed.
TEST_F(PhysicalMemoryReaderTest, ReadsTheRangeByPageAlignedReads) {
  struct Case {
    const char* name;
    uint64_t start;
    uint64_t size;
  } cases[] = {
      {.name = "BIOS area", .start = 0xF0000, .size = 0xFFFF},
      {.name = "start inside a page", .start = 0xC0123, .size = 0x1000},
      {.name = "one byte before a page end", .start = 0x1FFF, .size = 2},
      {.name = "more than one read piece", .start = 0x800, .size = 0xFF000},
      {.name = "up to the end of the image", .start = kImageSize - 5, .size = 5},
  };
  const uint64_t page = PhysicalMemoryReader::PageSize();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicalMemoryReader fromFile(imageFile());
    fromFile.SetStartAddress(c.start);
    fromFile.SetMemorySize(c.size);
    ASSERT_TRUE(fromFile.RefreshData()) << fromFile.LastError();
    // The file reader's buffer must equal the image bytes from start onward.
    EXPECT_TRUE(std::equal(fromFile.Buffer().begin(), fromFile.Buffer().end(), image.begin() + c.start));
    EXPECT_EQ(fromFile.Buffer().size(), c.size);

    std::vector<uint64_t> offsets;
    // The second reader is built from an opener that returns a RecordingSource over a copy of
    // image.
    PhysicalMemoryReader recorded([&]() -> std::unique_ptr<ByteSource> {
      return std::make_unique<RecordingSource>(image, offsets);
    });
    recorded.SetStartAddress(c.start);
    recorded.SetMemorySize(c.size);
    ASSERT_TRUE(recorded.RefreshData());
    EXPECT_EQ(recorded.Buffer(), fromFile.Buffer());
    // Every read offset must be a multiple of the page size.
    for (uint64_t offset : offsets) EXPECT_EQ(offset % page, 0u) << offset;
  }
}

TEST_F(PhysicalMemoryReaderTest, AccessorsAnswerZeroOutsideTheBuffer) {
  PhysicalMemoryReader reader(sysdata::SourceOpener{});
  const std::vector<uint8_t> bytes = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  reader.AssignBuffer(bytes.data(), 0, bytes.size());
  reader.SetStartAddress(0x1000);
  EXPECT_TRUE(reader.DataRead());

  EXPECT_FALSE(reader.IsInRange(0xFFF));
  EXPECT_TRUE(reader.IsInRange(0x1000));
  // An address equal to start plus size counts as in range, even though no byte lives there.
  EXPECT_TRUE(reader.IsInRange(0x1008));  // the end itself counts
  EXPECT_FALSE(reader.IsInRange(0x1009));

  struct Case {
    uint64_t address;
    uint32_t byte, word, dword;
  } cases[] = {
      {.address = 0xFFF, .byte = 0, .word = 0, .dword = 0},
      {.address = 0x1000, .byte = 0x11, .word = 0x2211, .dword = 0x44332211},
      {.address = 0x1004, .byte = 0x55, .word = 0x6655, .dword = 0x88776655},
      {.address = 0x1005, .byte = 0x66, .word = 0x7766, .dword = 0},
      {.address = 0x1007, .byte = 0x88, .word = 0, .dword = 0},
      {.address = 0x1008, .byte = 0, .word = 0, .dword = 0},
      {.address = UINT64_MAX, .byte = 0, .word = 0, .dword = 0},
  };
  // A value that would run past the last byte at 0x1007 is 0 as a whole, not partly read: the
  // dword at 0x1005 needs 0x1008. UINT64_MAX checks that no address wraps.
  for (const auto& c : cases) {
    EXPECT_EQ(reader.GetByte(c.address), c.byte) << std::hex << c.address;
    EXPECT_EQ(reader.GetWord(c.address), c.word) << std::hex << c.address;
    EXPECT_EQ(reader.GetDword(c.address), c.dword) << std::hex << c.address;
  }
  EXPECT_EQ(reader.GetQword(0x1000), 0x8877665544332211u);
  // The qword at 0x1001 would need byte 0x1008, so it reads 0.
  EXPECT_EQ(reader.GetQword(0x1001), 0u);

  uint8_t dest[300];
  std::fill(std::begin(dest), std::end(dest), 0xEE);
  // Only 0x1006 and 0x1007 remain, so 2 of the 5 requested bytes are copied.
  EXPECT_EQ(reader.GetBytes(0x1006, 5, dest), 2u);  // cut at the end
  EXPECT_EQ(dest[0], 0x77);
  EXPECT_EQ(dest[1], 0x88);
  // Outside the buffer, the call returns 0 and clears the first 255 bytes of dest, leaving the
  // rest untouched.
  EXPECT_EQ(reader.GetBytes(0x2000, 300, dest), 0u);  // outside: cleared, at most 255
  EXPECT_EQ(dest[254], 0);
  EXPECT_EQ(dest[255], 0xEE);
}

TEST_F(PhysicalMemoryReaderTest, AFailedReadSaysWhereAndWhyAndNothingIsSaved) {
  testutil::WriteFile(dir / "short.img", std::vector<uint8_t>(0x80000, 1));
  const std::string shortImage = (dir / "short.img").string();
  const auto refusing = [](int error) {
    return [error]() -> std::unique_ptr<ByteSource> { return std::make_unique<RefusingSource>(error); };
  };
  // The hint depends on whether the effective user is root, so the expected text is built the same
  // way the reader builds it.
  const std::string denied = "Permission denied" + sysdata::MemoryAccessHint(EACCES, ::geteuid() == 0);
  struct Case {
    const char* name;
    sysdata::SourceOpener source;
    uint64_t start;
    uint64_t size;
    std::string error;
  } cases[] = {
      {.name = "no source",
       .source = sysdata::FileSource::Opener((dir / "none").string()),
       .start = 0xF0000,
       .size = 0xFFFF,
       .error = "Cannot read physical memory at 000F0000: No such file or directory"},
      {.name = "source refuses",
       .source = refusing(EACCES),
       .start = 0xF0000,
       .size = 0xFFFF,
       .error = "Cannot read physical memory at 000F0000: " + denied},
      {.name = "source ends inside the range",
       .source = sysdata::FileSource::Opener(shortImage),
       .start = 0x7F000,
       .size = 0x2000,
       .error = "Cannot read physical memory at 00080000: " + shortImage + " ends before this address"},
      {.name = "range starts beyond the source",
       .source = sysdata::FileSource::Opener(shortImage),
       .start = 0xC0000,
       .size = 0x10,
       .error = "Cannot read physical memory at 000C0000: " + shortImage + " ends before this address"},
      {.name = "memory below the source's base cannot be had",
       .source = [] { return std::make_unique<sysdata::MemorySource>(std::vector<uint8_t>(0x20000), 0xF8000); },
       .start = 0xF0000,
       .size = 0xFFFF,
       .error = "Cannot read physical memory at 000F0000: Bad address"},
      {.name = "size beyond a document",
       .source = sysdata::FileSource::Opener(imageFile()),
       .start = 0,
       .size = 0x80000000,
       .error = "Cannot read physical memory at 00000000: a snapshot holds at most 2147483647 bytes"},
  };
  // Every failure must leave no data and an empty buffer, make the accessors return 0, make
  // SaveDumpToFile throw the same message, and create no dump file. The short-source case names
  // 00080000, the first address that cannot be read, not the start.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicalMemoryReader reader(c.source);
    reader.SetStartAddress(c.start);
    reader.SetMemorySize(c.size);
    EXPECT_FALSE(reader.RefreshData());
    EXPECT_EQ(reader.LastError(), c.error);
    EXPECT_FALSE(reader.DataRead());
    EXPECT_TRUE(reader.Buffer().empty());
    EXPECT_EQ(reader.GetDword(c.start), 0u);
    const auto dump = dir / "BIOS.dump";
    EXPECT_EQ(ErrorOf([&] { reader.SaveDumpToFile(dump.string()); }), c.error);
    EXPECT_FALSE(std::filesystem::exists(dump));
  }
}

// The hint depends on the error code and on whether the user is root; EIO gets no hint.
TEST(MemoryAccessHint, SaysWhyAReadWasRefused) {
  EXPECT_EQ(sysdata::MemoryAccessHint(EACCES, false), " (reading physical memory needs root)");
  EXPECT_EQ(sysdata::MemoryAccessHint(EPERM, false), " (reading physical memory needs root)");
  EXPECT_EQ(sysdata::MemoryAccessHint(EPERM, true), " (the kernel hands out only some ranges of physical memory)");
  EXPECT_EQ(sysdata::MemoryAccessHint(EIO, false), "");
}

TEST_F(PhysicalMemoryReaderTest, TheDumpFileReplacesAnOlderOneOnlyWhenComplete) {
  const auto dump = dir / "VIDEOBIOS.dump";
  testutil::WriteFile(dump, std::string("older dump"));
  PhysicalMemoryReader reader(imageFile());
  reader.SetStartAddress(0xC0000);
  reader.SetMemorySize(0x7FFF);
  ASSERT_TRUE(reader.RefreshData());

  // Cancelled while writing: the older file stays as it was, and no temporary is left.
  const engine::ProgressEvent cancelAtHalf = [](engine::ProgressKind, const std::string&, int percent, bool& cancel) {
    cancel = percent >= 50;
  };
  // A 3 MiB buffer, so progress passes 50 percent while the dump is being written.
  const std::vector<uint8_t> big(3 << 20, 5);
  PhysicalMemoryReader large(sysdata::SourceOpener{});
  large.AssignBuffer(big.data(), 0, big.size());
  EXPECT_EQ(ErrorOf([&] { large.SaveDumpToFile(dump.string(), cancelAtHalf); }), "Operation Cancelled");
  // The older file must still hold its old content after the cancelled save.
  EXPECT_EQ(testutil::ReadFile(dump), std::vector<uint8_t>({'o', 'l', 'd', 'e', 'r', ' ', 'd', 'u', 'm', 'p'}));

  reader.SaveDumpToFile(dump.string());
  EXPECT_EQ(testutil::ReadFile(dump), std::vector<uint8_t>(image.begin() + 0xC0000, image.begin() + 0xC0000 + 0x7FFF));
  // Only mem.img and the dump are left, so no temporary file remains.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 2);
}

// Cancels after the first nonzero report: the first report is 0, and afterwards the reader holds
// no data.
TEST_F(PhysicalMemoryReaderTest, CancelDuringTheReadLeavesNoData) {
  PhysicalMemoryReader reader(imageFile());
  reader.SetStartAddress(0);
  reader.SetMemorySize(kImageSize);
  std::vector<int> reports;
  const engine::ProgressEvent progress = [&](engine::ProgressKind, const std::string&, int percent, bool& cancel) {
    reports.push_back(percent);
    cancel = percent > 0;
  };
  EXPECT_EQ(ErrorOf([&] { reader.RefreshData(progress); }), "Operation Cancelled");
  EXPECT_FALSE(reader.DataRead());
  EXPECT_TRUE(reader.Buffer().empty());
  EXPECT_EQ(reports.front(), 0);

  reports.clear();
  // A second, uncancelled run succeeds and reports from 0 to 100 in non-decreasing order.
  ASSERT_TRUE(reader.RefreshData([&](engine::ProgressKind, const std::string&, int percent, bool&) {
    reports.push_back(percent);
  }));
  EXPECT_EQ(reports.front(), 0);
  EXPECT_EQ(reports.back(), 100);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
}

}  // namespace
