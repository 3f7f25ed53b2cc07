/*
 * Checks that saving never loses the document's file or its backup, whether a save succeeds,
 * fails, is cancelled or is watched part-way. FolderJournal uses Linux inotify to record the set
 * of names in a folder after each create, delete or rename, so every intermediate state of a save
 * can be checked. Scratch mounts provide a full disk and read-only folders, and those tests skip
 * when mounting is impossible. Further cases cover hard-linked files rewritten in place, the
 * in-place writer cutting the file only on Commit, cancellation through the probe's progress
 * calls, and an old backup that cannot be deleted.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "tests/engine/core/DocumentProbe.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/InPlaceFileWriter.h"
#include "tests/common/ScratchMount.h"
#include "tests/common/TempDir.h"

using namespace engine;
using testutil::PatternBytes;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;
namespace fs = std::filesystem;

// A save that fails or is cancelled must leave the previous file as it was,
// with no temporary file left behind.
namespace {

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Sorted, so comparisons do not depend on directory order.
  std::sort(names.begin(), names.end());
  return names;
}

// Follows the names in a folder through every step the file system reports.
class FolderJournal {
 public:
  explicit FolderJournal(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    for (const std::string& name : FolderEntries(folder)) names_.insert(name);
    // The existing names are read first and then the watch starts. ok_ stays false if inotify or
    // the watch cannot be set up, and tests assert ok before trusting Steps.
    ok_ = fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) >= 0;
  }
  ~FolderJournal() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return ok_; }

  // The names present after each reported step, in order.
  std::vector<std::set<std::string>> Steps() {
    std::vector<std::set<std::string>> steps;
    alignas(inotify_event) char buffer[64 * 1024];
    // The descriptor is non-blocking, so read returns -1 once the queue is drained and the loop
    // ends. Only events already queued are seen.
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // An event carries a name only when len is non-zero; events without one are recorded under
        // an empty name.
        const std::string name = event->len ? event->name : "";
        if (event->mask & (IN_CREATE | IN_MOVED_TO)) names_.insert(name);
        if (event->mask & (IN_DELETE | IN_MOVED_FROM)) names_.erase(name);
        // One snapshot per event, so a rename shows up as a move-out step and a move-in step,
        // exposing the moment between them.
        steps.push_back(names_);
        // Each record is the fixed header followed by len bytes of padded name.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return steps;
  }

 private:
  int fd_;
  bool ok_ = false;
  std::set<std::string> names_;
};

}  // namespace

// Whenever a save is killed, the document's name holds a whole file (the old
// one until the new one is complete) and a backup never goes missing.
TEST(SaveFailure, NameAndBackupExistAtEveryStepOfASave) {
  TempDir dir;
  const fs::path file = dir / "data.bin";
  WriteFile(file, std::string("old"));
  WriteFile(dir / "data.bin.bak", std::string("older"));
  DocumentProbe doc;
  doc.LoadFromFile(file.string());
  doc.AppendBytes("+", 1);
  // The journal starts after the load and the edit, so only the save's own file-system steps are
  // recorded.
  FolderJournal journal(dir.path());
  ASSERT_TRUE(journal.ok());
  doc.SaveToFile(file.string(), true);
  const auto steps = journal.Steps();
  ASSERT_FALSE(steps.empty());
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].count("data.bin"), 1u) << "missing after step " << i;
    EXPECT_EQ(steps[i].count("data.bin.bak"), 1u) << "no backup after step " << i;
  }
  EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"data.bin", "data.bin.bak"}));
  EXPECT_EQ(ReadFile(file), (std::vector<uint8_t>{'o', 'l', 'd', '+'}));
  // The earlier backup content "older" is replaced by the file's previous content.
  EXPECT_EQ(ReadFile(dir / "data.bin.bak"), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

// A file with a second hard link is rewritten in place, so both names see
// the new content; its backup is then a real copy, not one more link.
TEST(SaveFailure, HardLinkedFileKeepsItsLinksAndGetsACopyAsBackup) {
  TempDir dir;
  const fs::path file = dir / "data.bin";
  WriteFile(file, std::string("old"));
  // A second name raises the link count to 2.
  fs::create_hard_link(file, dir / "link.bin");
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  DocumentProbe doc;
  doc.LoadFromFile(file.string());
  doc.AppendBytes("+", 1);
  doc.SaveToFile(file.string(), true);
  const std::vector<uint8_t> saved{'o', 'l', 'd', '+'};
  EXPECT_EQ(ReadFile(file), saved);
  EXPECT_EQ(ReadFile(dir / "link.bin"), saved);
  EXPECT_EQ(ReadFile(dir / "data.bin.bak"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  // The same inode with two links shows the file was overwritten in place, not replaced by
  // renaming a new file. The backup is a separate entry, or the count would be 3.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"data.bin", "data.bin.bak", "link.bin"}));
  EXPECT_FALSE(doc.Modified());
}

TEST(SaveFailure, FullDiskKeepsTheOldFileAndItsBackup) {
  // The 100 KiB old file plus the 300 KiB new content cannot fit in this 256k scratch file system.
  ScratchMount disk("size=256k");
  if (!disk.available()) GTEST_SKIP() << "cannot mount a scratch file system";
  const fs::path file = disk.path() / "data.bin";
  const auto old = PatternBytes(100 * 1024, 7);
  WriteFile(file, old);
  WriteFile(disk.path() / "data.bin.bak", std::string("previous backup"));

  DocumentProbe doc;
  doc.LoadFromFile(file.string());
  const auto grown = PatternBytes(200 * 1024, 9);
  doc.AppendBytes(grown.data(), static_cast<int32_t>(grown.size()));
  try {
    doc.SaveToFile(file.string(), true);
    FAIL() << "the save should not fit";
  } catch (const EWriteError& e) {
    // The error text includes the system's message for a full device.
    EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadFile(file), old);
  EXPECT_EQ(ReadFile(disk.path() / "data.bin.bak"), (std::vector<uint8_t>{'p', 'r', 'e', 'v', 'i', 'o', 'u', 's', ' ',
                                                                          'b', 'a', 'c', 'k', 'u', 'p'}));
  EXPECT_EQ(FolderEntries(disk.path()), (std::vector<std::string>{"data.bin", "data.bin.bak"}));
  EXPECT_TRUE(doc.Modified());
  // The busy depth is back to 0 after the throw, so the busy state is unwound on failure.
  EXPECT_EQ(doc.BusyDepth(), 0);
}

TEST(SaveFailure, UnwritableFolderGivesACreateErrorAndWritesNothing) {
  ReadOnlyFolder folder;
  if (!folder.available()) GTEST_SKIP() << "cannot mount a scratch file system";
  folder.add("data.bin", "old");
  // lock() with no exceptions leaves data.bin unwritable as well.
  ASSERT_TRUE(folder.lock());
  DocumentProbe doc;
  doc.NewDocument("<new>");
  doc.AppendBytes("new", 3);
  const std::string target = (folder.path() / "data.bin").string();
  try {
    doc.SaveToFile(target, true);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot create file \"" + target + "\""), std::string::npos) << e.what();
    // The file itself cannot be written either, so this is a plain create error and not
    // EFolderNotWritable.
    EXPECT_EQ(dynamic_cast<const EFolderNotWritable*>(&e), nullptr) << "the file itself cannot be written either";
  }
  EXPECT_EQ(ReadFile(target), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // A failed save under a new name leaves the document's name unchanged.
  EXPECT_EQ(doc.FileName(), "<new>");
}

// A writable file in a folder that cannot be written: the safe save says so
// by its own error type, touching nothing, and the in-place save then works.
TEST(SaveFailure, UnwritableFolderWithAWritableFileCanBeSavedInPlace) {
  ReadOnlyFolder folder;
  if (!folder.available()) GTEST_SKIP() << "cannot mount a scratch file system";
  folder.add("data.bin", "old");
  // Only data.bin stays writable inside the locked folder.
  ASSERT_TRUE(folder.lock({"data.bin"}));
  const fs::path file = folder.path() / "data.bin";
  DocumentProbe doc;
  doc.LoadFromFile(file.string());
  ASSERT_FALSE(doc.FileIsReadOnly());
  doc.AppendBytes("+", 1);
  try {
    doc.SaveToFile(file.string(), true);
    FAIL();
  } catch (const EFolderNotWritable& e) {
    // rfind(prefix, 0) == 0 tests that the message begins with this prefix; more text follows the
    // ". ".
    EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"" + file.string() + "\". ", 0), 0u) << e.what();
  }
  EXPECT_EQ(ReadFile(file), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_TRUE(doc.Modified());

  doc.SaveToFileInPlace(file.string(), true);
  EXPECT_EQ(ReadFile(file), (std::vector<uint8_t>{'o', 'l', 'd', '+'}));
  // No backup or temporary file appears in the locked folder.
  EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"data.bin"});
  EXPECT_FALSE(doc.Modified());
}

// Nothing is cut before Commit: a writer given up early leaves the old tail,
// a cancelled in-place save before its first chunk leaves the whole file.
TEST(SaveFailure, InPlaceWriterCutsTheFileOnlyOnCommit) {
  TempDir dir;
  const fs::path file = dir / "data.bin";
  WriteFile(file, std::string("0123456789"));
  {
    InPlaceFileWriter writer(file.string());
    // Dropped without Commit: the first two bytes are overwritten and the eight-byte tail remains.
    writer.Stream().WriteBuffer("ab", 2);
  }
  EXPECT_EQ(ReadFile(file), (std::vector<uint8_t>{'a', 'b', '2', '3', '4', '5', '6', '7', '8', '9'}));
  {
    InPlaceFileWriter writer(file.string());
    writer.Stream().WriteBuffer("xyz", 3);
    // Commit cuts the file to the three bytes written.
    writer.Commit();
  }
  EXPECT_EQ(ReadFile(file), (std::vector<uint8_t>{'x', 'y', 'z'}));

  DocumentProbe doc;
  doc.LoadFromFile(file.string());
  doc.AppendBytes("!", 1);
  // Cancels at the save's first progress call, before any chunk is written, so the file keeps
  // "xyz".
  doc.cancelAtCall = static_cast<int>(doc.progress.size()) + 1;
  EXPECT_THROW(doc.SaveToFileInPlace(file.string(), true), EMPDatavisor);
  EXPECT_EQ(ReadFile(file), (std::vector<uint8_t>{'x', 'y', 'z'}));
  EXPECT_TRUE(doc.Modified());
}

TEST(SaveFailure, CancelledSaveLeavesNoTraceAndNoBackup) {
  TempDir dir;
  const fs::path file = dir / "data.bin";
  // 245760 bytes. Cancelling at the second progress call of the save lets it get past its first
  // progress report before it stops.
  const auto old = PatternBytes(61440 * 4, 3);
  WriteFile(file, old);
  DocumentProbe doc;
  doc.LoadFromFile(file.string());
  doc.WriteBytes("!", 0, 1);
  doc.cancelAtCall = doc.progress.size() + 2;
  try {
    doc.SaveToFile(file.string(), true);
    FAIL();
  } catch (const EMPDatavisor& e) {
    EXPECT_STREQ(e.what(), "Operation Cancelled");
  }
  EXPECT_EQ(ReadFile(file), old);
  // Neither a temporary file nor a backup is left behind.
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"data.bin"});
  EXPECT_TRUE(doc.Modified());
}

TEST(SaveFailure, UndeletableOldBackupStopsTheSave) {
  TempDir dir;
  const fs::path file = dir / "data.bin";
  WriteFile(file, std::string("old"));
  // A folder in the backup's place cannot be deleted as a file.
  fs::create_directory(dir / "data.bin.bak");
  // A file inside makes the folder non-empty.
  WriteFile(dir / "data.bin.bak" / "keep", std::string("x"));
  DocumentProbe doc;
  doc.LoadFromFile(file.string());
  doc.AppendBytes("+", 1);
  const std::string backup = (dir / "data.bin.bak").string();
  try {
    doc.SaveToFile(file.string(), true);
    FAIL();
  } catch (const EMPDatavisor& e) {
    // The message names the backup path and appends the system's text for the error.
    EXPECT_EQ(std::string(e.what()), "Cannot delete previous backup " + backup + ". (Is a directory)");
  }
  EXPECT_EQ(ReadFile(file), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // The save stops before writing, so the content and the folder's names are unchanged.
  EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"data.bin", "data.bin.bak"}));
}
