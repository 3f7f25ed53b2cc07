#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AtomicFileWriter.h"
#include "engine/core/DiskChange.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/InPlaceFileWriter.h"
#include "engine/core/WriteTarget.h"
#include "tests/common/TempDir.h"
#include "tests/engine/core/DocumentProbe.h"

using namespace engine;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;
namespace fs = std::filesystem;

// Saves and dumps must never be steered into a file that the user did not
// open or name: not by a link another user planted, not by a file swapped in
// under the name, not onto a device or pipe.
namespace {

constexpr uid_t kOther = 4711;  // a user who may plant links

std::string Text(const fs::path& file) {
  const auto bytes = ReadFile(file);
  return {bytes.begin(), bytes.end()};
}

void Write(const fs::path& file, const std::string& text) {
  AtomicFileWriter writer(file.string());
  writer.Stream().WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  writer.Commit();
}

void MakeLink(const fs::path& target, const fs::path& link, uid_t owner) {
  fs::create_symlink(target, link);
  ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
}

std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

// Which links are followed, by who owns the link and the folder it sits in.
struct LinkCase {
  const char* name;
  bool sharedFolder;  // sticky and world-writable, owned by root
  uid_t linkOwner;
  bool followed;
};

class LinkOwnership : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkOwnership, DecidesWhetherAWriteFollowsTheLink) {
  const LinkCase& c = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give links to others";
  TempDir dir;
  const fs::path secret = dir / "secret.conf";
  WriteFile(secret, std::string("secret"));
  ::chmod(secret.c_str(), 0600);
  const fs::path folder = dir / "shared";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), c.sharedFolder ? 01777 : 0755);
  const fs::path link = folder / "loop1 (Sector 0-1).dump";
  MakeLink(secret, link, c.linkOwner);

  const std::string error = ErrorOf([&] { Write(link, "dump"); });
  if (c.followed) {
    EXPECT_EQ(error, "(no error)");
    EXPECT_EQ(Text(secret), "dump");
  } else {
    EXPECT_EQ(error, "Cannot create file \"" + link.string() +
                         "\". It is a symbolic link of another user, which is not followed.");
    EXPECT_EQ(Text(secret), "secret");
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

INSTANTIATE_TEST_SUITE_P(
    WriteTarget, LinkOwnership,
    ::testing::Values(
        LinkCase{.name = "SharedFolderOtherUser", .sharedFolder = true, .linkOwner = kOther, .followed = false},
        LinkCase{.name = "SharedFolderOwnerOfFolder", .sharedFolder = true, .linkOwner = 0, .followed = true},
        LinkCase{.name = "PlainFolderOtherUser", .sharedFolder = false, .linkOwner = kOther, .followed = false},
        LinkCase{.name = "PlainFolderRoot", .sharedFolder = false, .linkOwner = 0, .followed = true}),
    [](const auto& info) { return std::string(info.param.name); });

// Root edits a file in a folder another user owns; that user swaps the file
// for a link to a root-only file. Save refuses, and writes no backup of it.
TEST(WriteTarget, SaveRefusesAFileSwappedForAnotherUsersLink) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to others";
  TempDir dir;
  const fs::path secret = dir / "secret.conf";
  WriteFile(secret, std::string("secret"));
  ::chmod(secret.c_str(), 0600);
  const fs::path evil = dir / "evil";
  fs::create_directory(evil);
  ASSERT_EQ(::chown(evil.c_str(), kOther, kOther), 0);
  const fs::path victim = evil / "victim.bin";
  WriteFile(victim, std::string("victim"));

  DocumentProbe doc;
  doc.LoadFromFile(victim.string());
  doc.AppendBytes("+", 1);
  fs::remove(victim);
  MakeLink(secret, victim, kOther);

  EXPECT_EQ(ErrorOf([&] { doc.SaveToFile(victim.string(), true); }),
            victim.string() + " was replaced on disk since it was opened.");
  EXPECT_EQ(ErrorOf([&] { doc.SaveToFileInPlace(victim.string(), true); }),
            victim.string() + " was replaced on disk since it was opened.");
  EXPECT_EQ(Text(secret), "secret");
  EXPECT_FALSE(fs::exists(dir / "secret.conf.bak"));
  EXPECT_TRUE(doc.Modified());
}

// A link of another user that led to the file when it was loaded is still
// not written through, and the refusal says so.
TEST(WriteTarget, SaveThroughAnotherUsersLinkNamesTheLink) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give links to others";
  TempDir dir;
  const fs::path file = dir / "config";
  WriteFile(file, std::string("old"));
  const fs::path link = dir / "link";
  MakeLink(file, link, kOther);
  DocumentProbe doc;
  doc.LoadFromFile(link.string());
  doc.AppendBytes("+", 1);
  EXPECT_EQ(
      ErrorOf([&] { doc.SaveToFile(link.string(), true); }),
      "Cannot create file \"" + link.string() + "\". It is a symbolic link of another user, which is not followed.");
  EXPECT_EQ(Text(file), "old");
}

// Another program put a new file under the document's name: Save refuses it;
// Save As (a name chosen now) still writes, and so does Save once the user
// keeps the document despite the file's deletion.
TEST(WriteTarget, SaveWritesOnlyTheFileThatWasLoaded) {
  TempDir dir;
  const fs::path file = dir / "x.bin";
  WriteFile(file, std::string("old"));
  DocumentProbe doc;
  doc.LoadFromFile(file.string());
  doc.AppendBytes("+", 1);
  WriteFile(dir / "other", std::string("other"));
  fs::rename(dir / "other", file);

  EXPECT_EQ(ErrorOf([&] { doc.SaveToFile(file.string(), true); }),
            file.string() + " was replaced on disk since it was opened.");
  EXPECT_EQ(Text(file), "other");
  EXPECT_TRUE(doc.Modified());

  fs::remove(file);
  EXPECT_EQ(ErrorOf([&] { doc.SaveToFile(file.string(), true); }), engine::UndecidedChangeText(file.string()));
  doc.Doc().KeepDespite(doc.Doc().ChangeOnDisk());
  doc.SaveToFile(file.string(), true);
  EXPECT_EQ(Text(file), "old+");
  // The saved file is the document's file now: saving again works.
  doc.AppendBytes("!", 1);
  doc.SaveToFile(file.string(), true);
  EXPECT_EQ(Text(file), "old+!");
}

// Save As, the dumps and the notepad replace only regular files, and say
// what stands in the way.
TEST(WriteTarget, RefusesTargetsThatAreNotRegularFiles) {
  TempDir dir;
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path device = dir / "mynull";
  fs::create_symlink("/dev/null", device);  // our own link, so followed
  fs::create_directory(dir / "folder");

  const std::vector<std::pair<fs::path, std::string>> cases = {
      {fifo, "a FIFO"}, {device, "a character device"}, {dir / "folder", "a folder"}};
  for (const auto& [target, kind] : cases) {
    EXPECT_EQ(ErrorOf([&] { Write(target, "data"); }),
              "Cannot create file \"" + target.string() + "\". It is " + kind + ", not a regular file.")
        << kind;
    EXPECT_EQ(ErrorOf([&] { InPlaceFileWriter writer(target.string()); }),
              "Cannot create file \"" + target.string() + "\". It is " + kind + ", not a regular file.")
        << kind;
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_character_file(device));
  // Nothing was left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

// Save As over a file with a second hard link rewrites it in place: its old
// content is kept as a backup first, like a Save's.
TEST(WriteTarget, SaveAsOverALinkedFileKeepsABackup) {
  TempDir dir;
  const fs::path target = dir / "target.bin";
  WriteFile(target, std::string("old content"));
  fs::create_hard_link(target, dir / "second");
  DocumentProbe doc;
  doc.NewDocument("");
  doc.AppendBytes("new", 3);
  doc.SaveToFile(target.string(), true);
  EXPECT_EQ(Text(target), "new");
  EXPECT_EQ(Text(dir / "second"), "new");
  EXPECT_EQ(Text(dir / "target.bin.bak"), "old content");

  // Without backups, the writer's own copy goes once the write succeeded.
  doc.SetCreateBackup(false);
  fs::remove(dir / "target.bin.bak");
  doc.AppendBytes("er", 2);
  doc.SaveToFile(target.string(), true);
  EXPECT_EQ(Text(dir / "second"), "newer");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

// An in-place save cut short says where the old content is, and it is there whole.
TEST(WriteTarget, InPlaceSaveCutShortNamesTheCopyOfTheOldContent) {
  TempDir dir;
  const fs::path file = dir / "data.bin";
  const std::vector<uint8_t> old = testutil::PatternBytes(61440 * 4, 5);
  WriteFile(file, old);
  DocumentProbe doc;
  doc.LoadFromFile(file.string());
  doc.WriteBytes("!", 0, 1);
  doc.cancelAtCall = static_cast<int>(doc.progress.size()) + 2;
  const std::string error = ErrorOf([&] { doc.SaveToFileInPlace(file.string(), true); });
  const std::string note = "Operation Cancelled. The old content of " + file.string() + " is kept in ";
  ASSERT_EQ(error.rfind(note, 0), 0u) << error;
  const std::string copy = error.substr(note.size(), error.size() - note.size() - 1);
  EXPECT_EQ(ReadFile(copy), old);
  EXPECT_TRUE(doc.Modified());
}
