#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AtomicFileWriter.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/TemporaryFiles.h"
#include "tests/common/ScratchMount.h"
#include "tests/common/TempDir.h"
#include "tests/engine/core/ActAsUser.h"

using namespace engine;
using testutil::PatternBytes;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kOwner = 4711;  // the user whose files another one saves
constexpr gid_t kShared = 4711;
constexpr uid_t kSaver = 4712;
constexpr gid_t kSaverGroup = 4712;

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Text(const fs::path& file) {
  const auto bytes = ReadFile(file);
  return {bytes.begin(), bytes.end()};
}

void SetMtime(const fs::path& file, int secondsFromNow) {
  timespec times[2] {};
  ::clock_gettime(CLOCK_REALTIME, &times[1]);
  times[1].tv_sec += secondsFromNow;
  times[0] = times[1];
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << file;
}

void Save(const fs::path& file, const std::string& text) {
  AtomicFileWriter writer(file.string());
  writer.Stream().WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  writer.Commit();
}

struct stat StatOf(const fs::path& file) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
  return st;
}

}  // namespace

// A save killed part way leaves its temporary file; the next save of that
// file clears it away.
TEST(AtomicFileWriter, NextSaveRemovesWhatAKilledSaveLeft) {
  TempDir dir;
  const fs::path file = dir / "data.bin";
  WriteFile(file, std::string("old"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AtomicFileWriter writer(file.string());
    writer.Stream().WriteBuffer("partial", 7);
    ::_exit(0);  // as if killed: no destructor runs
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  std::vector<std::string> left = Entries(dir.path());
  ASSERT_EQ(left.size(), 2u);
  for (const std::string& name : left) {
    if (name != "data.bin") SetMtime(dir / name, -60);
  }
  Save(file, "new");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"data.bin"});
  EXPECT_EQ(Text(file), "new");
}

// Only what is surely a dead save's own leftover of this very file goes.
struct LeftoverCase {
  const char* name;
  // Puts something beside file and returns its path; may leave a descriptor
  // open in holdOpen for the duration of the save.
  std::function<fs::path(const fs::path& file, int& holdOpen)> make;
  bool removed;
  bool needsRoot = false;
};

class Leftovers : public ::testing::TestWithParam<LeftoverCase> {};

TEST_P(Leftovers, AreRemovedOnlyWhenSurelyStale) {
  const LeftoverCase& c = GetParam();
  if (c.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "needs root to give files to others";
  TempDir dir;
  const fs::path file = dir / "data.bin";
  WriteFile(file, std::string("old"));
  int holdOpen = -1;
  const fs::path leftover = c.make(file, holdOpen);
  ASSERT_FALSE(leftover.empty());
  Save(file, "new");
  std::error_code ec;
  EXPECT_EQ(!fs::exists(fs::symlink_status(leftover, ec)), c.removed);
  EXPECT_EQ(Text(file), "new");
  EXPECT_EQ(StatOf(file).st_nlink, 1u);
  if (holdOpen >= 0) ::close(holdOpen);
}

namespace {

// A temporary of file as a killed save leaves it: closed, written a while ago.
fs::path KilledTemporary(const fs::path& file) {
  std::string name;
  const int fd = CreateTemporaryBeside(file.string(), name);
  if (fd < 0) return {};
  ::close(fd);
  SetMtime(name, -60);
  return name;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, Leftovers,
    ::testing::Values(
        LeftoverCase{.name = "killedSaveOfThisFile",
                     .make = [](const fs::path& file, int&) { return KilledTemporary(file); },
                     .removed = true},
        LeftoverCase{.name = "killedSaveOfAnotherFile",
                     .make = [](const fs::path& file, int&) { return KilledTemporary(file.parent_path() / "other.bin"); },
                     .removed = false},
        LeftoverCase{.name = "saveStillRunning",
                     .make =
                         [](const fs::path& file, int& holdOpen) {
                           std::string name;
                           holdOpen = CreateTemporaryBeside(file.string(), name);
                           SetMtime(name, -60);
                           return fs::path(name);
                         },
                     .removed = false},
        LeftoverCase{.name = "writtenAfterThisSaveBegan",
                     .make =
                         [](const fs::path& file, int&) {
                           const fs::path name = KilledTemporary(file);
                           SetMtime(name, 60);
                           return name;
                         },
                     .removed = false},
        LeftoverCase{.name = "folderUnderSuchAName",
                     .make =
                         [](const fs::path& file, int&) {
                           const fs::path name = KilledTemporary(file);
                           fs::remove(name);
                           fs::create_directory(name);
                           SetMtime(name, -60);
                           return name;
                         },
                     .removed = false},
        LeftoverCase{.name = "nameWithOneCharacterMore",
                     .make =
                         [](const fs::path& file, int&) {
                           const fs::path name = KilledTemporary(file);
                           const fs::path longer = name.string() + "x";
                           fs::rename(name, longer);
                           return longer;
                         },
                     .removed = false},
        LeftoverCase{.name = "anotherUsersFile",
                     .make =
                         [](const fs::path& file, int&) {
                           const fs::path name = KilledTemporary(file);
                           if (::chown(name.c_str(), kOwner, kShared) != 0) return fs::path();
                           return name;
                         },
                     .removed = false,
                     .needsRoot = true},
        // A backup step cut short leaves a second name of the file itself,
        // owned by whoever owns the file; left there, it would make every
        // later save take the slow in-place path.
        LeftoverCase{.name = "spareLinkToAnotherUsersFile",
                     .make =
                         [](const fs::path& file, int&) {
                           if (::chown(file.c_str(), kOwner, kShared) != 0) return fs::path();
                           const fs::path name = LinkTemporaryBeside(file.string());
                           return name;
                         },
                     .removed = true,
                     .needsRoot = true}),
    [](const auto& info) { return std::string(info.param.name); });

// The temporary name is short, so a name as long as the folder allows
// (255 bytes on most file systems) can be written and replaced.
TEST(AtomicFileWriter, NamesAsLongAsTheFolderAllowsCanBeReplaced) {
  TempDir dir;
  const long limit = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(limit, 8);
  const fs::path file = dir / (std::string(static_cast<size_t>(limit) - 4, 'n') + ".bin");
  Save(file, "first");
  Save(file, "second");
  EXPECT_EQ(Text(file), "second");
  EXPECT_EQ(Entries(dir.path()).size(), 1u);
}

// How the file comes out of a save by someone who may or may not be able to
// give a new file the old owner and group: always with its owner, group,
// mode and hard links; by a rename where that keeps them, else in place.
struct OwnershipCase {
  const char* name;
  uid_t owner;
  gid_t group;
  bool saverIsRoot;
  bool secondLink;
  bool inPlace;
};

class SaveOwnership : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(SaveOwnership, KeepsOwnerGroupAndLinks) {
  const OwnershipCase& c = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to others";
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const fs::path file = dir / "shared.bin";
  WriteFile(file, std::string("old content"));
  ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
  if (c.secondLink) fs::create_hard_link(file, dir / "link.bin");
  const struct stat before = StatOf(file);
  {
    // An ordinary user in both groups, the file's one not being its first.
    std::optional<ActAsUser> saver;
    if (!c.saverIsRoot) {
      saver.emplace(kSaver, kSaverGroup, std::vector<gid_t>{kSaverGroup, kShared});
      ASSERT_TRUE(saver->ok());
    }
    Save(file, "new");
  }
  const struct stat after = StatOf(file);
  EXPECT_EQ(Text(file), "new");
  EXPECT_EQ(after.st_uid, c.owner);
  EXPECT_EQ(after.st_gid, c.group);
  EXPECT_EQ(after.st_mode & 07777, 0660u);
  EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
  if (c.secondLink) {
    EXPECT_EQ(Text(dir / "link.bin"), "new");
  }
  EXPECT_EQ(Entries(dir.path()).size(), c.secondLink ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveOwnership,
    ::testing::Values(
        OwnershipCase{.name = "rootGivesTheNewFileTheOldOwner", .owner = kOwner, .group = kShared, .saverIsRoot = true,
                      .secondLink = false, .inPlace = false},
        OwnershipCase{.name = "ownFileInAnotherOfTheSaversGroups", .owner = kSaver, .group = kShared,
                      .saverIsRoot = false, .secondLink = false, .inPlace = false},
        OwnershipCase{.name = "anotherUsersFileOfASharedGroup", .owner = kOwner, .group = kShared,
                      .saverIsRoot = false, .secondLink = false, .inPlace = true},
        OwnershipCase{.name = "hardLinkedFile", .owner = 0, .group = 0, .saverIsRoot = true, .secondLink = true,
                      .inPlace = true}),
    [](const auto& info) { return std::string(info.param.name); });

// Rewriting in place reserves the room first: a disk too full for the new
// content stops the save before a byte of the old one changed.
TEST(AtomicFileWriter, InPlaceSaveThatDoesNotFitChangesNothing) {
  ScratchMount disk("size=1m");
  if (!disk.available()) GTEST_SKIP() << "cannot mount a scratch file system";
  const fs::path file = disk.path() / "data.bin";
  const auto old = PatternBytes(400 * 1024, 5);
  WriteFile(file, old);
  fs::create_hard_link(file, disk.path() / "link.bin");
  const auto bigger = PatternBytes(560 * 1024, 6);
  try {
    AtomicFileWriter writer(file.string());
    ASSERT_TRUE(writer.WritesInPlace());
    writer.Stream().WriteBuffer(bigger.data(), static_cast<int64_t>(bigger.size()));
    writer.Commit();
    FAIL() << "the new content should not fit beside the old";
  } catch (const std::runtime_error& e) {
    // Either the copy of the old content or the room for the new one fails first.
    EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadFile(file), old);
  EXPECT_EQ(Entries(disk.path()), (std::vector<std::string>{"data.bin", "link.bin"}));
}

// A replaced file keeps its extended attributes (and with them ACLs and the
// security label, which live there too).
TEST(AtomicFileWriter, NewFileKeepsTheExtendedAttributes) {
  TempDir dir;
  const fs::path file = dir / "data.bin";
  WriteFile(file, std::string("old"));
  const std::string value = "kept";
  if (::setxattr(file.c_str(), "user.note", value.data(), value.size(), 0) != 0) {
    GTEST_SKIP() << "this file system takes no user attributes";
  }
  const ino_t before = StatOf(file).st_ino;
  Save(file, "new");
  EXPECT_NE(StatOf(file).st_ino, before) << "replaced by rename, not in place";
  char read[16] = {};
  ASSERT_EQ(::getxattr(file.c_str(), "user.note", read, sizeof read), static_cast<ssize_t>(value.size()));
  EXPECT_EQ(std::string(read, value.size()), value);
  EXPECT_EQ(Text(file), "new");
}
