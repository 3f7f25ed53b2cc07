// Disks as documents: the changed-sector runs and the sector writer on plain
// files, and a whole session on loop devices over image files (root and loop
// devices needed; skipped otherwise).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/DeviceText.h"
#include "engine/core/DiskChange.h"
#include "engine/core/Document.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/PieceTable.h"
#include "engine/core/SearchCommands.h"
#include "engine/core/SectorWrites.h"
#include "tests/common/ErrorText.h"
#include "tests/common/LoopDevice.h"
#include "tests/common/TempDir.h"
#include "tests/engine/core/EditorProbe.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Byte values change within a sector and from one sector to the next, because the i / 512 term
// shifts each 512-byte sector's run; a sector copied to another place therefore reads differently
// there.
Bytes Pattern(size_t size) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 512);
  return bytes;
}

TEST(SectorWrites, ChangedPiecesWidenToWholeSectorsCutAtTheEnd) {
  testutil::TempDir dir;
  testutil::WriteFile(dir / "disk.img", Pattern(5000));
  engine::PieceTable table = engine::PieceTable::OpenFile(dir / "disk.img");
  // This is the descriptor of the file behind the untouched table; ChangedSectors treats pieces
  // read from it at their own offset as unchanged.
  const int fd = table.Snapshot().Pieces().Find(0).piece.source->Descriptor();
  using Runs = std::vector<engine::SectorRun>;
  EXPECT_EQ(engine::ChangedSectors(table.Snapshot().Pieces(), fd, 5000, 512), Runs{});

  const uint8_t x[4] = {1, 2, 3, 4};
  table.Overwrite(510, x, 4);   // across the boundary of sectors 0 and 1
  table.Overwrite(1030, x, 1);  // sector 2: meets the run before it
  table.Overwrite(2048, x, 1);  // sector 4 alone
  table.Overwrite(4998, x, 2);  // the last, short sector
  // Each change widens to whole sectors. 510..513 covers sectors 0 and 1, and 1030 adds sector 2,
  // giving 0..1536. 2048 is sector 4 alone, while sector 3 between them stays out. 4998 lies in
  // sector 9, whose run stops at the size 5000 instead of 5120.
  EXPECT_EQ(engine::ChangedSectors(table.Snapshot().Pieces(), fd, 5000, 512),
            (Runs{{0, 1536}, {2048, 2560}, {4608, 5000}}));
  // Three sectors plus one plus one; the short last run still counts as one sector.
  EXPECT_EQ(engine::RunSectors({{0, 1536}, {2048, 2560}, {4608, 5000}}, 512), 5);
  // The device's own bytes, read at another place, are a change too.
  engine::PieceTable moved = engine::PieceTable::OpenFile(dir / "disk.img");
  // Sector 6 now holds sector 0's bytes: same source, other offset, so exactly 3072..3584 is
  // reported.
  moved.ReplaceWithPieces(3072, 512, moved.Slice(0, 512));
  const int movedFd = moved.Snapshot().Pieces().Find(0).piece.source->Descriptor();
  EXPECT_EQ(engine::ChangedSectors(moved.Snapshot().Pieces(), movedFd, 5000, 512), (Runs{{3072, 3584}}));
}

TEST(SectorWrites, SectorsThatReadEachOtherAreSwappedWhole) {
  // Sector 0 takes sector 2's bytes and sector 2 sector 0's, from the file
  // that is written: the writer must gather both before it writes either.
  testutil::TempDir dir;
  const Bytes original = Pattern(2048);
  testutil::WriteFile(dir / "disk.img", original);
  engine::PieceTable table = engine::PieceTable::OpenFile(dir / "disk.img");
  const engine::PieceSnapshot first = table.Slice(0, 512);
  const engine::PieceSnapshot third = table.Slice(1024, 512);
  table.ReplaceWithPieces(0, 512, third);
  table.ReplaceWithPieces(1024, 512, first);
  const engine::PieceSnapshot pieces = table.Snapshot();
  // Offset 512 is untouched, so its piece names the original file, whose descriptor tells
  // unchanged bytes apart.
  const int readFd = pieces.Pieces().Find(512).piece.source->Descriptor();
  const auto runs = engine::ChangedSectors(pieces.Pieces(), readFd, 2048, 512);

  const int fd = ::open((dir / "disk.img").c_str(), O_RDWR);
  std::vector<int> percents;
  // Reads and writes go through the same file, and the result shows that each sector received the
  // other's old bytes.
  engine::WriteSectors(
      pieces, runs, fd, "disk.img", 512,
      [&](engine::ProgressKind, const std::string&, int percent, bool&) { percents.push_back(percent); });
  ::close(fd);
  Bytes expected = original;
  std::copy_n(original.begin() + 1024, 512, expected.begin());
  std::copy_n(original.begin(), 512, expected.begin() + 1024);
  EXPECT_EQ(testutil::ReadFile(dir / "disk.img"), expected);
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.back(), 100);
  // The percents never fall and finish at 100.
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
}

TEST(SectorWrites, OldSectorsGoToAFileAtTheirOwnOffsets) {
  testutil::TempDir dir;
  const Bytes original = Pattern(4096);
  testutil::WriteFile(dir / "disk.img", original);
  const int fd = ::open((dir / "disk.img").c_str(), O_RDONLY);
  // Saves the old bytes of 512..1024 and 3584..4096 into undo.img. As the checks below show, the
  // file gets the full size 4096, each run sits at its own offset, and the untouched start is
  // zeros.
  engine::SaveSectors(fd, "disk.img", 4096, {{512, 1024}, {3584, 4096}}, dir / "undo.img");
  ::close(fd);
  const Bytes saved = testutil::ReadFile(dir / "undo.img");
  ASSERT_EQ(saved.size(), 4096u);
  EXPECT_TRUE(std::equal(saved.begin() + 512, saved.begin() + 1024, original.begin() + 512));
  EXPECT_TRUE(std::equal(saved.begin() + 3584, saved.end(), original.begin() + 3584));
  EXPECT_TRUE(std::all_of(saved.begin(), saved.begin() + 512, [](uint8_t b) { return b == 0; }));
  // Never over something that is not a regular file, such as another disk.
  const int again = ::open((dir / "disk.img").c_str(), O_RDONLY);
  const std::string refused = testutil::ErrorOf([&] {
    // /dev/null is a character device, so the save is refused with a message saying it is not a
    // regular file.
    engine::SaveSectors(again, "disk.img", 4096, {{0, 512}}, "/dev/null");
  });
  ::close(again);
  EXPECT_NE(refused.find("not a regular file"), std::string::npos) << refused;
}

TEST(DeviceText, NamesTheGroupThatOwnsTheNode) {
  testutil::TempDir dir;
  testutil::WriteFile(dir / "node", std::string("x"));
  const std::string text = engine::DeviceAccessText(dir / "node");
  // Only the fixed start of the text is compared, because the group named depends on who owns the
  // node.
  EXPECT_EQ(text.rfind("Opening " + (dir / "node").string() + " needs root or membership of the group '", 0), 0u)
      << text;
}

// Bytes in memory whose given sectors fail as a damaged medium does.
class DamagedSource final : public engine::ByteSource {
 public:
  DamagedSource(Bytes bytes, std::set<int64_t> bad) : bytes_(std::move(bytes)), bad_(std::move(bad)) {}
  int64_t Size() const override { return std::ssize(bytes_); }
  // Checks the range first. It then fails the whole read with EMediumError if any byte falls in a
  // bad 512-byte sector, so a read spanning good and bad sectors returns nothing.
  void ReadAt(int64_t pos, std::span<uint8_t> out) const override {
    engine::CheckSourceRange(pos, std::ssize(out), Size());
    for (int64_t p = pos; p < pos + std::ssize(out); ++p) {
      if (bad_.count(p / 512) > 0) throw engine::EMediumError("Cannot read the medium");
    }
    std::copy_n(bytes_.begin() + pos, out.size(), out.begin());
  }
  const std::string& Name() const override { return name_; }

 private:
  Bytes bytes_;
  // Indices of the 512-byte sectors whose reads fail.
  std::set<int64_t> bad_;
  std::string name_ = "damaged";
};

TEST(UnreadableSectors, ShowAsZerosAreCountedAndAreSkippedByFind) {
  Bytes bytes(16 * 512, 0x5A);
  // Sector 9 gets a 4-byte zero run, which the searches below look for; the bad sectors will also
  // show zeros but must never match.
  std::fill_n(bytes.begin() + 5000, 4, 0);  // the only zeros the disk holds
  EditorProbe e;
  // Opened as a disk of 512-byte sectors; the view starts read-only.
  e.Doc().OpenSectors(std::make_shared<DamagedSource>(bytes, std::set<int64_t>{2, 3, 12}), "damaged", 512);
  EXPECT_TRUE(e.ReadOnlyView());
  EXPECT_EQ(e.Doc().UnreadableCount(), 0) << "nothing read yet";
  // The rest reads as it is; the damaged sectors read as zeros and are known from then on.
  Bytes expected = bytes;
  for (const int64_t sector : {2, 3, 12}) std::fill_n(expected.begin() + sector * 512, 512, 0);
  EXPECT_EQ(e.Bytes(), expected);
  // Reading every byte ran into sectors 2, 3 and 12, so all three are counted now.
  EXPECT_EQ(e.Doc().UnreadableCount(), 3);
  EXPECT_TRUE(e.IsUnreadable(1024));
  EXPECT_TRUE(e.IsUnreadable(2047));
  EXPECT_FALSE(e.IsUnreadable(2048));
  EXPECT_FALSE(e.IsUnreadable(1023));
  // Only sectors 2 and 3 (1024..2047) fall within 0..5000; sector 12 starts at 6144.
  EXPECT_EQ(e.Doc().UnreadableIn(0, 5000), 2);

  const engine::SearchData zeros{.bytes = Bytes(4, 0), .isText = false};
  e.Place(0);
  EXPECT_EQ(engine::FindNext(e, zeros).position, 5000);
  e.Place(e.DataSize() - 1);
  e.ResetSelection(true);
  // Searching backward from the last byte passes the zeros shown for sector 12 and stops at 5000.
  EXPECT_EQ(engine::FindPrevious(e, zeros).position, 5000);
  e.Place(5001);
  e.ResetSelection(true);
  EXPECT_EQ(engine::FindNext(e, zeros).position, -1) << "sector 12 holds no match";
  // Nor does Replace All touch them.
  e.SetReadOnlyView(false);
  // Exactly one replacement: the real zeros at 5000, not those shown for the bad sectors.
  EXPECT_EQ(engine::ReplaceMatches(e, zeros, {.bytes = Bytes(4, 0xAA), .isText = false}, true).count, 1);
  EXPECT_EQ(e.Doc().Bytes().ReadRange(5000, 4), Bytes(4, 0xAA));
}

class LoopDocument : public ::testing::Test {
 protected:
  // An image of size bytes behind a loop device with the given sector size.
  bool SetUp(size_t size, int sectorSize = 512) {
    original_ = Pattern(size);
    testutil::WriteFile(dir_ / "disk.img", original_);
    // The image is attached with the requested logical sector size, handed over as an option
    // string.
    loop_ = std::make_unique<testutil::LoopDevice>(dir_ / "disk.img", "--sector-size " + std::to_string(sectorSize));
    // An empty node name means no loop device could be set up, and the tests then skip.
    return !loop_->Node().empty();
  }
  const std::string& Node() const { return loop_->Node(); }

  testutil::TempDir dir_;
  Bytes original_;
  std::unique_ptr<testutil::LoopDevice> loop_;
};

TEST_F(LoopDocument, OpensReadOnlyAndFixedAndWritesOnlyTheChangedSectors) {
  if (!SetUp(64 * 1024)) GTEST_SKIP() << "no loop device here (needs root and losetup)";
  EditorProbe e;
  e.LoadFromFile(Node());
  ASSERT_TRUE(e.Doc().IsDevice());
  EXPECT_EQ(e.Doc().SectorSize(), 512);
  EXPECT_EQ(e.DataSize(), 64 * 1024);
  EXPECT_TRUE(e.ReadOnlyView());
  EXPECT_TRUE(e.NoSizeChange());
  EXPECT_EQ(e.Bytes(), original_);

  // Typing is refused until writing is allowed.
  e.Place(1000);
  // Refused while the view is read-only, so the document stays unmodified.
  e.KeyChar(U'a');
  EXPECT_FALSE(e.Doc().Modified());
  e.SetReadOnlyView(false);
  e.SetInsertMode(true);
  // A device keeps its size, so asking for insert mode leaves it off.
  EXPECT_FALSE(e.InsertMode());
  const uint8_t bytes[4] = {0xDE, 0xAD, 0xBE, 0xEF};
  // All four bytes are overwritten, across the boundary of sectors 0 and 1.
  EXPECT_EQ(e.ReplaceRange(bytes, 510, false, "", 4, 4), 4);  // across sectors 0 and 1
  const uint8_t more[1] = {0x42};
  // Inserting would grow the device, and it throws.
  EXPECT_THROW(e.InsertBuffer(more, 1, false, "", 4096), engine::EMPDatavisor);
  // Replace All with a replacement of another length changes nothing.
  const auto text = [](const char* t) { return engine::SearchData{.bytes = Bytes(t, t + std::strlen(t))}; };
  EXPECT_EQ(testutil::ErrorOf([&] { engine::ReplaceMatches(e, text("\xDE\xAD"), text("x"), true); }),
            engine::kDeviceReplacementMessage);
  // A replacement of the same length is allowed, and exactly one match is expected.
  EXPECT_EQ(engine::ReplaceMatches(e, text("\xDE\xAD"), text("\xDE\xAD"), true).count, 1);
  e.Place(40000);
  // Typing 'f' sets the byte's high nibble to F and keeps its low nibble, as the expected byte
  // below shows.
  e.KeyChar(U'f');
  // Runs are whole sectors: 510..513 gives 0..1024, and 40000 lies in sector 78 (40000 / 512 =
  // 78.1), giving 39936..40448.
  EXPECT_EQ(e.Doc().ChangedSectorRuns(), (std::vector<engine::SectorRun>{{0, 1024}, {39936, 40448}}));

  // The old sectors are saved before the device is written, so undo.img holds the first 1024
  // original bytes.
  e.Doc().SaveOldSectors(dir_ / "undo.img");
  e.SaveToFile(Node(), true);
  EXPECT_FALSE(e.Doc().Modified());
  // Saving to the device clears both the modified flag and the undo history.
  EXPECT_FALSE(e.CanUndo());
  Bytes expected = original_;
  std::copy_n(bytes, 4, expected.begin() + 510);
  expected[40000] = static_cast<uint8_t>(0xF0 | (original_[40000] & 0x0F));
  EXPECT_EQ(testutil::ReadDevice(Node(), original_.size()), expected);
  EXPECT_EQ(testutil::ReadFile(dir_ / "disk.img"), expected) << "the image behind the device";
  EXPECT_EQ(e.Bytes(), expected) << "read from the device again";
  const Bytes undo = testutil::ReadFile(dir_ / "undo.img");
  ASSERT_EQ(undo.size(), original_.size());
  EXPECT_TRUE(std::equal(undo.begin(), undo.begin() + 1024, original_.begin()));
}

TEST_F(LoopDocument, ADeviceEndingInsideACacheBlockIsReadAndWrittenUpToItsEnd) {
  // 1 MiB and one sector: the end lies inside the blocks that reads are made of.
  if (!SetUp((1 << 20) + 512)) GTEST_SKIP() << "no loop device here (needs root and losetup)";
  EditorProbe e;
  e.LoadFromFile(Node());
  // The size is exactly 1 MiB + 512, not rounded to any block.
  ASSERT_EQ(e.DataSize(), (1 << 20) + 512);
  EXPECT_EQ(e.Bytes(), original_);
  e.SetReadOnlyView(false);
  const uint8_t last[2] = {0x11, 0x22};
  e.ReplaceRange(last, e.DataSize() - 2, false, "", 2, 2);
  // The last two bytes fall in the sector at 1 MiB, which is the device's last sector.
  EXPECT_EQ(e.Doc().ChangedSectorRuns(), (std::vector<engine::SectorRun>{{1 << 20, (1 << 20) + 512}}));
  e.SaveToFile(Node(), true);
  Bytes expected = original_;
  expected[expected.size() - 2] = 0x11;
  expected[expected.size() - 1] = 0x22;
  EXPECT_EQ(testutil::ReadDevice(Node(), original_.size()), expected);
  // Save As writes an ordinary file, read from the device.
  e.SaveToFile(dir_ / "copy.img", false);
  EXPECT_EQ(testutil::ReadFile(dir_ / "copy.img"), expected);
}

TEST_F(LoopDocument, ASectorCutShortByTheDevicesEndIsUnreadableAndTheRestIsUsable) {
  // 4096-byte sectors over 1 MiB + 512 bytes: the kernel cannot read the last, partial sector.
  if (!SetUp((1 << 20) + 512, 4096)) GTEST_SKIP() << "no loop device with 4096-byte sectors here";
  EditorProbe e;
  e.LoadFromFile(Node());
  ASSERT_EQ(e.DataSize(), (1 << 20) + 512);
  EXPECT_EQ(e.Doc().SectorSize(), 4096);
  const Bytes shown = e.Bytes();
  EXPECT_TRUE(std::equal(shown.begin(), shown.begin() + (1 << 20), original_.begin()));
  // 1 MiB / 4096 = 256 whole sectors read fine; only the partial sector at 1 MiB is counted as
  // unreadable.
  EXPECT_EQ(e.Doc().UnreadableCount(), 1);
  EXPECT_TRUE(e.IsUnreadable(e.DataSize() - 1));
  EXPECT_FALSE(e.IsUnreadable((1 << 20) - 1));

  // Half a sector that cannot be read is not written; a whole one is.
  e.SetReadOnlyView(false);
  const uint8_t x[1] = {0x3C};
  e.ReplaceRange(x, e.DataSize() - 1, false, "", 1, 1);
  // Writing one byte of the unreadable sector would also write its other, unknown bytes. So the
  // save is refused with a message naming sector 256, and the document stays modified.
  EXPECT_EQ(testutil::ErrorOf([&] { e.SaveToFile(Node(), true); }),
            "Sector 256 of " + Node() +
                " cannot be read, so the bytes of it that were not changed are unknown. Overwrite the whole "
                "sector, or close the disk without saving, before writing to it.");
  EXPECT_TRUE(e.Doc().Modified());
  // Whole, it is written; the device itself refuses it, and the message names it.
  const Bytes whole(512, 0x3C);
  // 512 bytes from 1 MiB cover every byte the device has in that sector, so the sector counts as
  // wholly overwritten.
  e.ReplaceRange(whole.data(), 1 << 20, false, "", 512, 512);
  // A change in sector 0 too, to see that sectors before the failing one are still written.
  e.ReplaceRange(x, 10, false, "", 1, 1);
  // The kernel refuses the partial sector; only the start of the message is compared.
  EXPECT_EQ(testutil::ErrorOf([&] { e.SaveToFile(Node(), true); }).rfind("Cannot write sector 256 of " + Node(), 0),
            0u);
  EXPECT_TRUE(e.Doc().Modified());
  EXPECT_EQ(testutil::ReadDevice(Node(), 11).back(), 0x3C) << "the sectors before it are written";
  EXPECT_EQ(testutil::ReadDevice(Node(), 11).back(), 0x3C);
}

TEST_F(LoopDocument, ADeviceInUseIsNotWrittenAndStaysModified) {
  if (!SetUp(8192)) GTEST_SKIP() << "no loop device here (needs root and losetup)";
  EditorProbe e;
  e.LoadFromFile(Node());
  const uint8_t x[1] = {0x99};
  // Read-only until allowed: saving says so.
  e.SetReadOnlyView(false);
  e.ReplaceRange(x, 100, false, "", 1, 1);
  // Back to read-only with a change pending, so saving must refuse and tell how to allow writing.
  e.SetReadOnlyView(true);
  EXPECT_EQ(testutil::ErrorOf([&] { e.SaveToFile(Node(), true); }),
            Node() + " is open read-only. Choose Allow Writing on the Edit menu to change it.");
  e.SetReadOnlyView(false);
  // Held exclusively, as a mounted file system holds it.
  const int holder = ::open(Node().c_str(), O_RDONLY | O_EXCL);
  ASSERT_GE(holder, 0);
  // While the exclusive hold lasts, the document cannot open the device for writing and reports it
  // as in use.
  EXPECT_EQ(
      testutil::ErrorOf([&] { e.SaveToFile(Node(), true); }),
      "Cannot write " + Node() + ".\n(It is in use: a file system on it is mounted, or another program holds it.)");
  ::close(holder);
  // The failed save leaves the change pending and the device as it was; after the hold is
  // released, the same save succeeds.
  EXPECT_TRUE(e.Doc().Modified());
  EXPECT_EQ(testutil::ReadDevice(Node(), original_.size()), original_);
  e.SaveToFile(Node(), true);
  EXPECT_EQ(testutil::ReadDevice(Node(), 101).back(), 0x99);
}

TEST_F(LoopDocument, AnotherProgramsWriteIsDecidedOnBeforeSaving) {
  if (!SetUp(8192)) GTEST_SKIP() << "no loop device here (needs root and losetup)";
  EditorProbe e;
  e.LoadFromFile(Node());
  e.SetReadOnlyView(false);
  const uint8_t x[1] = {0x77};
  e.ReplaceRange(x, 10, false, "", 1, 1);
  // Another program writes sector 8, a second later than the open.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  const int other = ::open(Node().c_str(), O_WRONLY);
  // Writes "other" at 4096, the start of sector 8, away from the one sector the document changed.
  ASSERT_EQ(::pwrite(other, "other", 5, 4096), 5);
  ::fsync(other);
  ::close(other);
  const engine::DiskChange change = e.Doc().ChangeOnDisk();
  if (change.kind == engine::DiskChangeKind::None) GTEST_SKIP() << "this kernel keeps no time of writes to a device";
  // An outside change not yet decided on blocks the save.
  EXPECT_EQ(testutil::ErrorOf([&] { e.SaveToFile(Node(), true); }), engine::UndecidedChangeText(Node()));
  // Once the change is accepted the save proceeds, and since only sector 0 is written, the other
  // program's bytes survive.
  e.Doc().KeepDespite(change);
  e.SaveToFile(Node(), true);
  const Bytes now = testutil::ReadDevice(Node(), 8192);
  EXPECT_EQ(now[10], 0x77);
  EXPECT_EQ(std::string(now.begin() + 4096, now.begin() + 4101), "other") << "sector 8 was not ours to write";
}

TEST_F(LoopDocument, AUserWithoutAccessIsToldWhatOpeningNeeds) {
  if (!SetUp(4096)) GTEST_SKIP() << "no loop device here (needs root and losetup)";
  // The open is tried by a child that has given up root for nobody.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  // In the child, the group id is dropped first, because after giving up the user id it could no
  // longer be changed. The child then loads the node and sends either "opened" or the error text
  // through the pipe.
  if (child == 0) {
    ::close(pipeFds[0]);
    std::string text = "opened";
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
      text = "could not drop root";
    } else {
      try {
        engine::Document document;
        document.LoadFromFile(Node(), {});
      } catch (const std::exception& error) {
        text = error.what();
      }
    }
    (void)!::write(pipeFds[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string text;
  char buffer[256];
  // The parent closed its write end, so read returns 0 once the child has exited and the loop
  // ends.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  ::waitpid(child, nullptr, 0);
  if (text == "could not drop root") GTEST_SKIP() << text;
  struct stat st {};
  ASSERT_EQ(::stat(Node().c_str(), &st), 0);
  // A group id of 6 is expected to be named 'disk'; for any other owner, only the text up to the
  // opening quote is compared.
  const std::string group = st.st_gid == 6 ? "disk" : "";
  EXPECT_EQ(text.rfind("Opening " + Node() + " needs root or membership of the group '" + group, 0), 0u) << text;
}

}  // namespace
