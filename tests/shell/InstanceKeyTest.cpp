/*
 * Checks how PrivateSocketFolder picks where the instance socket lives, and how CheckSocketFile
 * judges a socket file found there. A runtime folder is used only when it is ours and closed to
 * others. Otherwise a datavis-<uid> folder under the given base is made or checked, and a wrong
 * one is reported rather than changed. Tests that hand files to another user run only as root.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

#include "shell/core/InstanceKey.h"
#include "tests/common/TempDir.h"

using shell::CheckSocketFile;
using shell::PrivateSocketFolder;
using shell::SocketFileTrust;
using testutil::TempDir;

namespace {

const unsigned kMe = static_cast<unsigned>(::getuid());
// A second user id, given to files only by the root-only tests.
constexpr unsigned kSomeoneElse = 65534;

// A user id other than ours can only be given away by root.
bool CanActAsAnotherUser() { return ::getuid() == 0; }

// Reads the entry itself with lstat, so a link's own mode is returned; 07777 keeps the permission
// and special bits.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// A socket file bound (and left) at path.
void BindSocket(const std::filesystem::path& path) {
  // Binding creates the socket file. Closing the descriptor afterwards leaves the file in place
  // for the checks.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

// A place for the fallback folder: the base of /tmp/datavis-<uid>.
struct Places {
  // Two fresh temp folders: base stands for the temp folder that holds the fallback, and runtime
  // stands for the per-user runtime folder.
  TempDir base;
  TempDir runtime;
  std::string fallback() const { return (base / ("datavis-" + std::to_string(kMe))).string(); }
};

}  // namespace

TEST(SocketFolder, APrivateRuntimeFolderIsUsed) {
  Places places;
  ASSERT_EQ(::chmod(places.runtime.path().c_str(), 0700), 0);
  const auto folder = PrivateSocketFolder(places.runtime.path().string(), places.base.path().string(), kMe);
  EXPECT_EQ(folder.path, places.runtime.path().string());
  EXPECT_FALSE(std::filesystem::exists(places.fallback()));
}

TEST(SocketFolder, WithoutAUsableRuntimeFolderAPrivateOneIsMadeInTheTempFolder) {
  Places places;
  // Mode 0755 lets others read the runtime folder, so it is passed over just as an empty runtime
  // setting is.
  ASSERT_EQ(::chmod(places.runtime.path().c_str(), 0755), 0);
  for (const std::string runtime : {std::string(), places.runtime.path().string()}) {
    const auto folder = PrivateSocketFolder(runtime, places.base.path().string(), kMe);
    EXPECT_EQ(folder.path, places.fallback()) << runtime;
    // The fallback is created with mode 0700, whichever of the two reasons sent the search there.
    EXPECT_EQ(ModeOf(places.fallback()), 0700u);
  }
}

TEST(SocketFolder, AFallbackFolderThatIsNotPrivateIsRefusedNotRepaired) {
  Places places;
  const std::string base = places.base.path().string();
  const std::string fallback = places.fallback();
  std::filesystem::create_directory(fallback);

  // Open to everyone: the call must fail with a problem text and leave the mode as it was.
  ASSERT_EQ(::chmod(fallback.c_str(), 0777), 0);
  auto folder = PrivateSocketFolder("", base, kMe);
  EXPECT_EQ(folder.path, "");
  EXPECT_EQ(folder.problem, fallback + " is open to other users");
  EXPECT_EQ(ModeOf(fallback), 0777u);

  // A link to a private folder of ours is not followed.
  std::filesystem::remove(fallback);
  ASSERT_EQ(::chmod(places.runtime.path().c_str(), 0700), 0);
  // Even a link to a folder that would pass on its own is reported as not a folder.
  std::filesystem::create_directory_symlink(places.runtime.path(), fallback);
  folder = PrivateSocketFolder("", base, kMe);
  EXPECT_EQ(folder.problem, fallback + " is not a folder");

  std::filesystem::remove(fallback);
  testutil::WriteFile(fallback, std::string("x"));
  EXPECT_EQ(PrivateSocketFolder("", base, kMe).problem, fallback + " is not a folder");
}

TEST(SocketFolder, AnotherUsersFolderIsNeverUsed) {
  if (!CanActAsAnotherUser()) GTEST_SKIP() << "needs root to make a folder of another user";
  Places places;
  ASSERT_EQ(::chmod(places.runtime.path().c_str(), 0700), 0);
  ASSERT_EQ(::chown(places.runtime.path().c_str(), kSomeoneElse, kSomeoneElse), 0);
  std::filesystem::create_directory(places.fallback());
  ASSERT_EQ(::chmod(places.fallback().c_str(), 0700), 0);
  ASSERT_EQ(::chown(places.fallback().c_str(), kSomeoneElse, kSomeoneElse), 0);
  // Both folders are private but owned by someone else. The runtime one is skipped and the
  // fallback is refused.
  const auto folder = PrivateSocketFolder(places.runtime.path().string(), places.base.path().string(), kMe);
  EXPECT_EQ(folder.path, "");
  EXPECT_EQ(folder.problem, places.fallback() + " belongs to another user");
}

TEST(SocketFile, OnlyASocketOfOursThatOthersCannotWriteIsTrusted) {
  TempDir dir;
  const auto socket = dir / "sock";
  EXPECT_EQ(CheckSocketFile(socket.string(), kMe), SocketFileTrust::Missing);
  BindSocket(socket);
  ASSERT_EQ(::chmod(socket.c_str(), 0700), 0);
  EXPECT_EQ(CheckSocketFile(socket.string(), kMe), SocketFileTrust::Trusted);
  // Mode 0722 adds write access for group and others, which is enough to lose trust.
  ASSERT_EQ(::chmod(socket.c_str(), 0722), 0);
  EXPECT_EQ(CheckSocketFile(socket.string(), kMe), SocketFileTrust::WritableByOthers);

  // A link to the trusted socket is judged as a link, not by what it points to.
  std::filesystem::create_symlink(socket, dir / "link");
  EXPECT_EQ(CheckSocketFile((dir / "link").string(), kMe), SocketFileTrust::NotASocket);
  testutil::WriteFile(dir / "file", std::string("x"));
  EXPECT_EQ(CheckSocketFile((dir / "file").string(), kMe), SocketFileTrust::NotASocket);

  // Ownership by another user can only be set up as root.
  if (CanActAsAnotherUser()) {
    ASSERT_EQ(::chmod(socket.c_str(), 0700), 0);
    ASSERT_EQ(::chown(socket.c_str(), kSomeoneElse, kSomeoneElse), 0);
    EXPECT_EQ(CheckSocketFile(socket.string(), kMe), SocketFileTrust::Foreign);
  }
}
