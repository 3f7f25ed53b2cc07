/*
 * Exercises DocumentBuffer through DocumentProbe, which records each progress report with its kind
 * and name, counts busy indicators shown and restored and change notices, and can cancel at a
 * chosen report. The tests cover when a document counts as modified, and loading regular, empty,
 * kernel and huge files as well as streams of unknown size. They also check how failed or
 * cancelled loads leave the document, backup rules, kept permissions, links, read-only refusals,
 * the in-place save, and the byte and change-mark primitives. Files live in a TempDir, and checks
 * needing /proc, /sys or a scratch mount skip without them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/common/BytesText.h"
#include "tests/engine/core/DocumentProbe.h"
#include "engine/core/EngineErrors.h"
#include "tests/common/ScratchMount.h"
#include "tests/common/ErrorText.h"
#include "tests/common/TempDir.h"

using namespace engine;
using testutil::ErrorOf;
using testutil::PatternBytes;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;
namespace fs = std::filesystem;

namespace {

// Every byte of the document, read through its byte view.
std::vector<uint8_t> Contents(const DocumentBuffer& doc) {
  return doc.Bytes().ReadRange(0, doc.DataSize());
}

}  // namespace

TEST(DocumentBuffer, NewDocumentStartsEmptyReadOnlyAndClean) {
  DocumentProbe doc;
  // An empty name becomes "Untitled".
  doc.NewDocument("");
  EXPECT_EQ(doc.FileName(), "Untitled");
  doc.NewDocument("<new>");
  EXPECT_EQ(doc.FileName(), "<new>");
  EXPECT_EQ(doc.DataSize(), 0);
  // A new document reads as read-only until a marking save gives it a file name, as a later test
  // shows.
  EXPECT_TRUE(doc.FileIsReadOnly());
  EXPECT_FALSE(doc.Modified());
  // Two NewDocument calls, and the probe counted two change notices.
  EXPECT_EQ(doc.changes, 2);
}

TEST(DocumentBuffer, ModifiedNeedsDataOrAnExistingFile) {
  TempDir dir;
  DocumentProbe doc;
  doc.NewDocument((dir / "gone.bin").string());
  doc.AppendBytes("ab", 2);
  EXPECT_TRUE(doc.Modified());
  doc.RemoveRange(0, 2, 0, 0);
  // The flag survives the removal; Modified also weighs the data size and whether the named file
  // exists.
  EXPECT_TRUE(doc.ModifiedFlag());
  EXPECT_FALSE(doc.Modified()) << "an emptied new document is not modified";
  WriteFile(dir / "gone.bin", std::string("x"));
  EXPECT_TRUE(doc.Modified()) << "emptying an existing file is a change";
}

TEST(DocumentBuffer, LoadsEmptyFileWithoutProgress) {
  TempDir dir;
  WriteFile(dir / "empty", std::string());
  DocumentProbe doc;
  doc.LoadFromFile((dir / "empty").string());
  EXPECT_EQ(doc.DataSize(), 0);
  EXPECT_FALSE(doc.Modified());
  EXPECT_FALSE(doc.FileIsReadOnly());
  // An empty file produces no progress report at all.
  EXPECT_TRUE(doc.progress.empty());
  EXPECT_EQ(doc.FileName(), (dir / "empty").string());
}

TEST(DocumentBuffer, LoadReportsProgressUnderTheFileName) {
  TempDir dir;
  const auto bytes = PatternBytes(61440);
  WriteFile(dir / "a.bin", bytes);
  DocumentProbe doc;
  doc.LoadFromFile((dir / "a.bin").string());
  EXPECT_EQ(Contents(doc), bytes);
  // A file of one chunk's size gives a single report, the final 100.
  EXPECT_EQ(doc.progress, std::vector<int>{100});
  EXPECT_EQ(doc.kinds, std::vector<ProgressKind>{ProgressKind::Load});
  EXPECT_EQ(doc.names.front(), (dir / "a.bin").string());
  EXPECT_EQ(doc.busyShown, 1);
  EXPECT_EQ(doc.busyRestored, 1);
  // The processing name is cleared once the load has ended.
  EXPECT_TRUE(doc.ProcessingName().empty());
}

// Kernel files report a size of 0 (/proc) or of a page (/sys) whatever they
// hold; they are read to their end.
TEST(DocumentBuffer, LoadsKernelFilesToTheirEnd) {
  struct Case {
    const char* file;
    bool stable;  // reads the same each time, else only its start is compared
  };
  int loaded = 0;
  for (const Case& c : {Case{"/proc/version", true}, Case{"/proc/cpuinfo", false},
                        Case{"/sys/kernel/mm/transparent_hugepage/enabled", true}}) {
    std::ifstream in(c.file, std::ios::binary);
    if (!in.is_open()) continue;
    const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    DocumentProbe doc;
    doc.LoadFromFile(c.file);
    const std::string got = AsText(doc.Bytes());
    ASSERT_FALSE(got.empty()) << c.file;
    // /proc/cpuinfo can change between reads, so only its first 16 bytes are compared for it.
    EXPECT_EQ(c.stable ? got : got.substr(0, 16), c.stable ? expected : expected.substr(0, 16)) << c.file;
    // With no usable size, progress can only say started (0) and done (100).
    EXPECT_EQ(doc.progress, (std::vector<int>{0, 100})) << c.file;
    EXPECT_EQ(doc.FileName(), c.file);
    ++loaded;
  }
  if (loaded == 0) GTEST_SKIP() << "no /proc or /sys here";
}

// A stream that cannot tell its size, hands out at most 1000 bytes per read
// and may fail after some bytes.
class UnsizedStream : public MemoryStream {
 public:
  explicit UnsizedStream(const std::vector<uint8_t>& bytes, int64_t failAt = -1) : failAt_(failAt) {
    Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  }
  bool SizeKnown() const override { return false; }
  int64_t Read(void* buffer, int64_t count) override {
    // Once the position reaches failAt, every read fails: it sets EIO for LastError and returns 0,
    // just as an end of stream would.
    if (failAt_ >= 0 && Position() >= failAt_) {
      error_ = EIO;
      return 0;
    }
    // Hands out at most 1000 bytes per call, so a reader has to loop.
    return MemoryStream::Read(buffer, std::min<int64_t>(count, 1000));
  }
  int LastError() const override { return error_; }

 private:
  int64_t failAt_;
  int error_ = 0;
};

TEST(DocumentBuffer, StreamsOfUnknownSizeAreReadToTheirEnd) {
  const auto bytes = PatternBytes(200000);
  DocumentProbe doc;
  UnsizedStream stream(bytes);
  doc.LoadFromStream(stream);
  EXPECT_EQ(Contents(doc), bytes);
  // A stream of unknown size reports only 0 and 100, like the kernel files.
  EXPECT_EQ(doc.progress, (std::vector<int>{0, 100}));

  DocumentProbe empty;
  UnsizedStream nothing({});
  empty.LoadFromStream(nothing);
  EXPECT_EQ(empty.DataSize(), 0);
  // An empty stream reports nothing.
  EXPECT_TRUE(empty.progress.empty());

  DocumentProbe failed;
  UnsizedStream broken(bytes, 5000);
  // A 0 from Read with LastError set counts as an error, not an end, and the message carries the
  // system text for EIO.
  EXPECT_EQ(ErrorOf([&] { failed.LoadFromStream(broken); }), "Stream read error (Input/output error)");
  EXPECT_EQ(failed.DataSize(), 0);
  // The busy indicator is balanced even though the load threw.
  EXPECT_EQ(failed.BusyDepth(), 0);
}

TEST(DocumentBuffer, FailedOpenKeepsTheDocument) {
  TempDir dir;
  DocumentProbe doc;
  doc.NewDocument("keep");
  doc.AppendBytes("abc", 3);
  const std::string missing = (dir / "missing.bin").string();
  EXPECT_EQ(ErrorOf([&] { doc.LoadFromFile(missing); }),
            "Cannot open " + missing + ".\n(No such file or directory.)");
  EXPECT_EQ(ErrorOf([&] { doc.LoadFromFile(dir.path().string()); }),
            "Cannot open " + dir.path().string() + ".\n(Is a directory.)");
  // Both failed opens left the document's three bytes and its name untouched.
  EXPECT_EQ(doc.DataSize(), 3);
  EXPECT_EQ(doc.FileName(), "keep");
}

TEST(DocumentBuffer, CancelledLoadLeavesAnEmptyCleanDocument) {
  TempDir dir;
  WriteFile(dir / "big.bin", PatternBytes(61440 * 5));
  DocumentProbe doc;
  doc.NewDocument("before");
  doc.AppendBytes("xyz", 3);
  // A change mark is set beforehand so the test can see that the cancelled load clears it.
  doc.SetChangeMark(1, true);
  // Opening reads nothing, so its one report (done) is where it can be cancelled.
  doc.cancelAtCall = 1;
  // Cancelling at that report throws; the old data, flag and marks are gone, but the old name
  // stays.
  EXPECT_EQ(ErrorOf([&] { doc.LoadFromFile((dir / "big.bin").string()); }), "Operation Cancelled");
  EXPECT_EQ(doc.DataSize(), 0);
  EXPECT_FALSE(doc.ModifiedFlag());
  EXPECT_EQ(doc.Marks().Size(), 0);
  EXPECT_EQ(doc.FileName(), "before");
  EXPECT_EQ(doc.busyShown, doc.busyRestored);
  EXPECT_EQ(doc.BusyDepth(), 0);
}

TEST(DocumentBuffer, OpensFilesOfTwoGibibytesAndMoreLazily) {
  TempDir dir;
  const fs::path huge = dir / "huge.img";
  { std::ofstream(huge).put('x'); }
  for (const int64_t size : {int64_t{1} << 31, (int64_t{1} << 32) + 1}) {
    // The sizes lie just past the signed (2^31) and unsigned (2^32) 32-bit ranges.
    fs::resize_file(huge, static_cast<uintmax_t>(size));  // sparse: costs no disk space
    DocumentProbe doc;
    doc.NewDocument("before");
    doc.LoadFromFile(huge.string());
    EXPECT_EQ(doc.DataSize(), size);
    // Only the first byte was written, so the last byte at size - 1 reads as zero.
    EXPECT_EQ(doc.ReadByte(0), 'x');
    EXPECT_EQ(doc.ReadByte(size - 1), 0);
    EXPECT_EQ(doc.FileName(), huge.string());
  }
}

TEST(DocumentBuffer, SavingANewDocumentUnderItsOwnNameIsRefused) {
  TempDir dir;
  const fs::path old = fs::current_path();
  // The working folder is the temporary one, so a save of the relative name "<new>" would land
  // there and show in the emptiness check.
  fs::current_path(dir.path());
  DocumentProbe doc;
  doc.NewDocument("<new>");
  doc.AppendBytes("abc", 3);
  // The new document's own name is read-only, and the save is refused before any file is made.
  EXPECT_EQ(ErrorOf([&] { doc.SaveToFile("<new>", true); }), "Cannot save readonly file <new>.");
  EXPECT_TRUE(fs::is_empty(dir.path()));
  fs::current_path(old);
}

TEST(DocumentBuffer, MarkingSaveTakesTheNameAndCleansTheDocument) {
  TempDir dir;
  DocumentProbe doc;
  doc.NewDocument("<new>");
  doc.AppendBytes("hello", 5);
  doc.SetChangeMark(2, true);
  const std::string target = (dir / "out.bin").string();
  // An undo step exists so that the marking save can be seen to clear the history.
  doc.History().CreateUndo(engine::UndoKind::ChangeBytes, 0, "", 0, 1);
  ASSERT_TRUE(doc.History().CanUndo());
  // With true, the save takes the target as the document's name and clears modified state, marks
  // and undo.
  doc.SaveToFile(target, true);
  EXPECT_EQ(ReadFile(target), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
  EXPECT_EQ(doc.FileName(), target);
  EXPECT_FALSE(doc.Modified());
  EXPECT_FALSE(doc.FileIsReadOnly());
  EXPECT_FALSE(doc.IsByteChanged(2));
  EXPECT_FALSE(doc.History().CanUndo());
  EXPECT_EQ(doc.kinds.back(), ProgressKind::Save);
  EXPECT_EQ(doc.names.back(), target);
  // A plain save keeps the document as it was.
  doc.AppendBytes("!", 1);
  // With false, only a copy is written; the name and modified state stay as they were.
  doc.SaveToFile((dir / "copy.bin").string(), false);
  EXPECT_EQ(doc.FileName(), target);
  EXPECT_TRUE(doc.Modified());
}

struct BackupCase {
  const char* name;
  bool createBackup;
  bool modify;
  bool sameName;
  bool oldBackupExists;
  bool expectBackup;
};

class BackupRules : public ::testing::TestWithParam<BackupCase> {};

TEST_P(BackupRules, KeepThePreviousVersionOnlyWhenAsked) {
  const BackupCase& c = GetParam();
  TempDir dir;
  const fs::path file = dir / "data.bin";
  const fs::path backup = dir / "data.bin.bak";
  WriteFile(file, std::string("old"));
  if (c.oldBackupExists) WriteFile(backup, std::string("older"));
  DocumentProbe doc;
  doc.SetCreateBackup(c.createBackup);
  doc.LoadFromFile(file.string());
  if (c.modify) doc.AppendBytes("+", 1);
  const fs::path target = c.sameName ? file : dir / "other.bin";
  doc.SaveToFile(target.string(), true);
  const std::vector<uint8_t> expected = c.modify ? std::vector<uint8_t>{'o', 'l', 'd', '+'} : std::vector<uint8_t>{'o', 'l', 'd'};
  EXPECT_EQ(ReadFile(target), expected);
  // A backup appears only when backups are on, the document is modified and it is saved under its
  // own name. The backup then holds "old" and replaces any older one; in every other case an
  // existing backup keeps "older" and none is made.
  if (c.expectBackup) {
    EXPECT_EQ(ReadFile(backup), (std::vector<uint8_t>{'o', 'l', 'd'}));
  } else if (c.oldBackupExists) {
    EXPECT_EQ(ReadFile(backup), (std::vector<uint8_t>{'o', 'l', 'd', 'e', 'r'}));
  } else {
    EXPECT_FALSE(fs::exists(backup));
  }
}

// Each case's name becomes the test name's suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackupRules,
    ::testing::Values(BackupCase{"modifiedSameName", true, true, true, false, true},
                      BackupCase{"replacesOldBackup", true, true, true, true, true},
                      BackupCase{"unmodified", true, false, true, false, false},
                      BackupCase{"backupOff", false, true, true, false, false},
                      BackupCase{"otherName", true, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentBuffer, SaveKeepsPermissionBits) {
  TempDir dir;
  const fs::path file = dir / "script.sh";
  WriteFile(file, std::string("#!/bin/sh\n"));
  ::chmod(file.c_str(), 0751);
  DocumentProbe doc;
  doc.LoadFromFile(file.string());
  doc.AppendBytes("true\n", 5);
  doc.SaveToFile(file.string(), true);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The existing file's mode 0751 survives the save, executable bits included.
  EXPECT_EQ(st.st_mode & 07777, 0751u);

  const mode_t mask = ::umask(022);
  doc.SaveToFile((dir / "fresh.bin").string(), true);
  ::umask(mask);
  ASSERT_EQ(::stat((dir / "fresh.bin").c_str(), &st), 0);
  // A new file ends up 0644 under umask 022, which is 0666 with the 022 bits taken away.
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(DocumentBuffer, SaveThroughASymlinkReplacesItsTarget) {
  TempDir dir;
  WriteFile(dir / "real.bin", std::string("old"));
  fs::create_symlink(dir / "real.bin", dir / "link.bin");
  DocumentProbe doc;
  doc.LoadFromFile((dir / "link.bin").string());
  doc.AppendBytes("!", 1);
  doc.SaveToFile((dir / "link.bin").string(), true);
  // The link itself stays a link, and the new bytes land in real.bin.
  EXPECT_TRUE(fs::is_symlink(dir / "link.bin"));
  EXPECT_EQ(ReadFile(dir / "real.bin"), (std::vector<uint8_t>{'o', 'l', 'd', '!'}));
}

// A file whose mode lets nobody write is read-only for every save, under any
// name and through links, also for root who could write it anyway.
TEST(DocumentBuffer, ReadOnlyModeRefusesSaveAndSaveAs) {
  TempDir dir;
  const fs::path file = dir / "ro.bin";
  WriteFile(file, std::string("keep"));
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  fs::create_symlink(file, dir / "link.bin");
  DocumentProbe doc;
  doc.NewDocument("<new>");
  doc.AppendBytes("new", 3);
  for (const fs::path& target : {file, dir / "link.bin"}) {
    // Mode 0444 makes both the file and the link to it refuse the save with EFOpenError, even for
    // root.
    EXPECT_EQ(ErrorOf<EFOpenError>([&] { doc.SaveToFile(target.string(), true); }),
              "Cannot save readonly file " + target.string() + ".");
  }
  EXPECT_EQ(doc.FileName(), "<new>");

  DocumentProbe loaded;
  loaded.LoadFromFile(file.string());
  EXPECT_TRUE(loaded.FileIsReadOnly());
  loaded.AppendBytes("!", 1);
  EXPECT_EQ(ErrorOf([&] { loaded.SaveToFile(file.string(), true); }), "Cannot save readonly file " + file.string() + ".");
  EXPECT_EQ(ReadFile(file), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  // Two entries, the file and the link: the refused saves left nothing else behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

// A link that points to nothing yet is saved through like a live one: the
// file appears where it points, and the link stays.
TEST(DocumentBuffer, SaveThroughADanglingLinkCreatesItsTarget) {
  TempDir dir;
  fs::create_directory(dir / "real");
  // The link target is relative, resolved from the link's folder, and does not exist yet.
  fs::create_symlink("real/new.bin", dir / "link.bin");
  DocumentProbe doc;
  doc.NewDocument("<new>");
  doc.AppendBytes("abc", 3);
  doc.SaveToFile((dir / "link.bin").string(), true);
  EXPECT_TRUE(fs::is_symlink(dir / "link.bin"));
  EXPECT_EQ(ReadFile(dir / "real" / "new.bin"), (std::vector<uint8_t>{'a', 'b', 'c'}));
  doc.AppendBytes("d", 1);
  doc.SaveToFile((dir / "link.bin").string(), true);
  EXPECT_TRUE(fs::is_symlink(dir / "link.bin"));
  EXPECT_EQ(ReadFile(dir / "real" / "new.bin"), (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));
  // The second save backs up the target beside it, under the target's name rather than the link's.
  EXPECT_EQ(ReadFile(dir / "real" / "new.bin.bak"), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

// A name as long as the folder allows saves, and its backup gets a name cut
// to fit rather than failing the save.
TEST(DocumentBuffer, LongestNamesSaveWithABackup) {
  TempDir dir;
  const long limit = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(limit, 16);
  // limit - 7 letters plus ".bin" gives limit - 3 characters, so name + ".bak" would have limit +
  // 1. For a limit of 255 that is 252 + 4 = 256, which does not fit.
  const std::string name = std::string(static_cast<size_t>(limit) - 7, 'n') + ".bin";
  const fs::path file = dir / name;
  WriteFile(file, std::string("old"));
  DocumentProbe doc;
  doc.LoadFromFile(file.string());
  doc.AppendBytes("+", 1);
  doc.SaveToFile(file.string(), true);
  EXPECT_EQ(ReadFile(file), (std::vector<uint8_t>{'o', 'l', 'd', '+'}));
  std::vector<fs::path> backups;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path() != file) backups.push_back(entry.path());
  }
  ASSERT_EQ(backups.size(), 1u);
  const std::string backup = backups[0].filename().string();
  // The backup keeps the ".bin.bak" ending and the first 100 characters, so its name is shortened
  // in between.
  EXPECT_EQ(backup.substr(backup.size() - 8), ".bin.bak");
  EXPECT_EQ(backup.compare(0, 100, name, 0, 100), 0) << backup;
  EXPECT_EQ(ReadFile(backups[0]), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

TEST(DocumentBuffer, ReadOnlyFileLoadsButRefusesToBeOverwritten) {
  ReadOnlyFolder folder;
  if (!folder.available()) GTEST_SKIP() << "cannot mount a scratch file system";
  folder.add("ro.bin", "data");
  // The folder is locked after the file is added, so the load still works but the file is
  // read-only.
  ASSERT_TRUE(folder.lock());
  const fs::path file = folder.path() / "ro.bin";
  DocumentProbe doc;
  doc.LoadFromFile(file.string());
  EXPECT_TRUE(doc.FileIsReadOnly());
  EXPECT_EQ(doc.DataSize(), 4);
  doc.AppendBytes("!", 1);
  EXPECT_EQ(ErrorOf([&] { doc.SaveToFile(file.string(), true); }), "Cannot save readonly file " + file.string() + ".");
  EXPECT_EQ(ReadFile(file), (std::vector<uint8_t>{'d', 'a', 't', 'a'}));
}

// The in-place save rewrites the very file: same inode, owner and mode, no
// backup, and a shorter document leaves no old tail behind.
TEST(DocumentBuffer, InPlaceSaveRewritesTheFileItself) {
  TempDir dir;
  const fs::path file = dir / "data.bin";
  WriteFile(file, std::string("old content, longer than the new one"));
  ::chmod(file.c_str(), 0640);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  DocumentProbe doc;
  doc.LoadFromFile(file.string());
  // The content is cut to "old" and "!" appended, making it shorter than the file so a leftover
  // tail would show.
  doc.RemoveRange(3, doc.DataSize(), 0, 0);
  doc.AppendBytes("!", 1);
  ASSERT_TRUE(doc.Modified());
  doc.SaveToFileInPlace(file.string(), true);
  EXPECT_EQ(ReadFile(file), (std::vector<uint8_t>{'o', 'l', 'd', '!'}));
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  // Same inode: the file itself was rewritten, not replaced by a new one.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "no backup";
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(doc.kinds.back(), ProgressKind::Save);
  EXPECT_EQ(doc.BusyDepth(), 0);

  // The same refusals as a safe save: a read-only document, a missing file.
  DocumentProbe fresh;
  fresh.NewDocument(file.string());
  fresh.AppendBytes("x", 1);
  // A new document is refused as read-only here too.
  EXPECT_EQ(ErrorOf([&] { fresh.SaveToFileInPlace(file.string(), true); }),
            "Cannot save readonly file " + file.string() + ".");
  const std::string missing = (dir / "missing.bin").string();
  // The in-place save does not create a missing file; opening it fails with EFOpenError.
  EXPECT_EQ(ErrorOf<EFOpenError>([&] { fresh.SaveToFileInPlace(missing, true); }),
            "Cannot open file \"" + missing + "\". No such file or directory");
  EXPECT_EQ(ReadFile(file), (std::vector<uint8_t>{'o', 'l', 'd', '!'}));
}

TEST(DocumentBuffer, PrimitivesMoveBytesAndTruncateMarks) {
  DocumentProbe doc;
  doc.NewDocument("");
  doc.AppendBytes("abcdef", 6);
  doc.SetChangeMark(1, true);
  doc.SetChangeMark(4, true);
  // Inserts the two bytes "XY" at position 3; the mark at 1, before the insertion, survives, and
  // the one at 4, after it, is dropped.
  doc.InsertRoom("XY", 2, 3);
  EXPECT_EQ(Contents(doc), (std::vector<uint8_t>{'a', 'b', 'c', 'X', 'Y', 'd', 'e', 'f'}));
  EXPECT_TRUE(doc.IsByteChanged(1));
  EXPECT_FALSE(doc.IsByteChanged(4)) << "marks after an insertion no longer line up";
  // nullptr with count 1 at position 8, the end, is accepted and grows the document to 9; position
  // 10 is past the end and throws.
  doc.InsertRoom(nullptr, 1, 8);
  EXPECT_EQ(doc.DataSize(), 9);
  EXPECT_THROW(doc.InsertRoom("z", 1, 10), EMPDatavisor);
  // RemoveRange takes a start and an end one past the last byte removed, so 0..2 drops "ab", and
  // the marked "b" goes with it.
  doc.RemoveRange(0, 2, 0, 0);
  EXPECT_EQ(doc.ReadByte(0), 'c');
  EXPECT_FALSE(doc.IsByteChanged(1));
  // 5..7 removes two bytes, taking the size from 7 to 5.
  doc.RemoveRange(5, 7, 0, 0);
  EXPECT_EQ(doc.DataSize(), 5);
  // An end of 6 lies past the size 5, so it throws and removes nothing.
  EXPECT_THROW(doc.RemoveRange(3, 6, 0, 0), EMPDatavisor);
  EXPECT_EQ(doc.DataSize(), 5);
}

TEST(DocumentBuffer, ChangeMarksFollowInsertMode) {
  DocumentProbe doc;
  doc.NewDocument("");
  doc.AppendBytes("abcd", 4);
  doc.SetChangeMark(2, true);
  doc.SetChangeMark(3, false);
  EXPECT_EQ(doc.Marks().Size(), 3);
  doc.SetInsertMode(true);
  EXPECT_TRUE(doc.InsertMode());
  // In insert mode, no byte reads as changed.
  EXPECT_FALSE(doc.IsByteChanged(2));
  doc.SetChangeMark(0, true);
  doc.SetInsertMode(false);
  EXPECT_EQ(doc.Marks().Size(), 0) << "switching insert mode empties the marks";

  doc.SetNoSizeChange(true);
  doc.SetInsertMode(true);
  // With NoSizeChange set, insert mode stays off.
  EXPECT_FALSE(doc.InsertMode());
  doc.SetNoSizeChange(false);
  doc.SetInsertMode(true);
  doc.SetReadOnlyView(true);
  EXPECT_FALSE(doc.InsertMode()) << "insert mode reads false while not permitted";
  doc.SetReadOnlyView(false);
  // The insert mode setting was kept and shows again once the view is writable.
  EXPECT_TRUE(doc.InsertMode());
}
