#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/BackupFile.h"
#include "engine/core/TemporaryFiles.h"
#include "tests/common/TempDir.h"

using namespace engine;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;
namespace fs = std::filesystem;

namespace {

struct stat StatOf(const fs::path& file) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
  return st;
}

std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace

// Names are checked against a folder that allows 255 bytes, as most do.
struct BackupNameCase {
  const char* name;
  std::string file;
  std::string extension = ".bak";
  std::string kept{};  // the start of the file's name that the backup keeps
  std::string tail{};  // what follows it after the hash mark; empty: plain name + extension
};

class BackupNames : public ::testing::TestWithParam<BackupNameCase> {};

TEST_P(BackupNames, FitTheFolderAndKeepBothExtensions) {
  const BackupNameCase& c = GetParam();
  TempDir dir;
  if (::pathconf(dir.path().c_str(), _PC_NAME_MAX) != 255) GTEST_SKIP() << "the folder's name limit is not 255";
  const std::string backup = fs::path(BackupNameFor((dir / c.file).string(), c.extension)).filename().string();
  if (c.tail.empty()) {
    EXPECT_EQ(backup, c.file + c.extension);
  } else {
    EXPECT_EQ(backup, c.kept + "~" + FileNameHash(c.file).substr(0, 8) + c.tail);
  }
  EXPECT_LE(backup.size(), 255u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackupNames,
    ::testing::Values(
        BackupNameCase{.name = "shortName", .file = "data.bin"},
        BackupNameCase{.name = "exactlyFits", .file = std::string(247, 'a') + ".bin"},
        BackupNameCase{.name = "oneByteTooLong",
                       .file = std::string(248, 'a') + ".bin",
                       .kept = std::string(238, 'a'),
                       .tail = ".bin.bak"},
        // "é" is two bytes: the cut falls between characters, never inside one.
        BackupNameCase{.name = "cutBetweenCharacters",
                       .file = "x" + Repeat("\xC3\xA9", 124) + ".bin",
                       .kept = "x" + Repeat("\xC3\xA9", 118),
                       .tail = ".bin.bak"},
        BackupNameCase{.name = "noExtension", .file = std::string(254, 'a'), .kept = std::string(242, 'a'), .tail = ".bak"},
        // A "extension" this long is part of the name, cut like the rest.
        BackupNameCase{.name = "longExtension",
                       .file = "a." + std::string(252, 'e'),
                       .kept = "a." + std::string(240, 'e'),
                       .tail = ".bak"},
        BackupNameCase{.name = "longBackupExtension",
                       .file = std::string(200, 'a') + ".bin",
                       .extension = "." + std::string(60, 'b'),
                       .kept = std::string(181, 'a'),
                       .tail = ".bin." + std::string(60, 'b')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BackupFile, LongNamesThatDifferOnlyWhereTheyAreCutKeepTheirOwnBackups) {
  TempDir dir;
  const std::string a = BackupNameFor((dir / (std::string(250, 'a') + "1.bin")).string(), ".bak");
  const std::string b = BackupNameFor((dir / (std::string(250, 'a') + "2.bin")).string(), ".bak");
  EXPECT_NE(a, b);
}

// A link takes the old content without a byte copied; a copy, where it must
// be one, has the old content, mode and times; both replace the older backup.
TEST(BackupFile, LinksOrCopiesOverTheOlderBackup) {
  TempDir dir;
  const fs::path file = dir / "data.bin";
  const fs::path backup = dir / "data.bin.bak";
  WriteFile(file, std::string("current"));
  ::chmod(file.c_str(), 0640);
  WriteFile(backup, std::string("older"));

  BackUpFile(file.string(), backup.string(), BackupMethod::LinkOrCopy);
  EXPECT_EQ(StatOf(backup).st_ino, StatOf(file).st_ino);
  fs::remove(backup);
  ASSERT_EQ(StatOf(file).st_nlink, 1u);

  WriteFile(backup, std::string("older"));
  BackUpFile(file.string(), backup.string(), BackupMethod::Copy);
  const struct stat copy = StatOf(backup);
  const struct stat original = StatOf(file);
  EXPECT_NE(copy.st_ino, original.st_ino);
  EXPECT_EQ(ReadFile(backup), ReadFile(file));
  EXPECT_EQ(copy.st_mode & 07777, 0640u);
  EXPECT_EQ(copy.st_mtim.tv_sec, original.st_mtim.tv_sec);
  EXPECT_EQ(copy.st_mtim.tv_nsec, original.st_mtim.tv_nsec);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

// A file that cannot be linked (here: one bound over its name from another
// mount) is backed up by a copy.
TEST(BackupFile, CopiesWhereLinksFail) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to bind a file";
  TempDir elsewhere;
  TempDir dir;
  WriteFile(elsewhere / "data.bin", std::string("current"));
  const fs::path file = dir / "data.bin";
  WriteFile(file, std::string());
  if (::mount((elsewhere / "data.bin").c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "cannot bind a file";
  }
  const fs::path backup = dir / "data.bin.bak";
  EXPECT_NO_THROW(BackUpFile(file.string(), backup.string(), BackupMethod::LinkOrCopy));
  ::umount2(file.c_str(), MNT_DETACH);
  EXPECT_EQ(ReadFile(backup), (std::vector<uint8_t>{'c', 'u', 'r', 'r', 'e', 'n', 't'}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}
