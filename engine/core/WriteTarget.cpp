/*
 * Finds the file that a write to a name would land on, and refuses unsafe or changed targets.
 * ResolveWriteTarget follows symbolic links only where MayFollowLink allows, for at most
 * kMaxLinkHops links, and records the mode and device/inode of what it reaches. ResolveWriteTarget
 * never raises. CheckWriteTarget raises EFCreateError for a name now leading to another file than
 * the expected identity, for a refused link, or for anything existing that is not a regular file.
 * Callers resolve first and then check.
 */
#include "engine/core/WriteTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/core/EngineErrors.h"
#include "engine/core/FileKind.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// When this many links have been followed and the name is still a link, resolution stops there.
// The link's own mode then fails the regular-file check.
constexpr int kMaxLinkHops = 40;  // the kernel's own limit

// A link of our own is always followed. Otherwise the link's folder decides: in a sticky,
// world-writable folder only the folder owner's links pass, elsewhere only root's. A folder that
// cannot be stat'ed refuses the link.
bool MayFollowLink(const fs::path& link, const struct stat& linkStatus) {
  const uid_t self = ::geteuid();
  if (linkStatus.st_uid == self) return true;
  const fs::path folder = link.has_parent_path() ? link.parent_path() : fs::path(".");
  struct stat folderStatus {};
  if (::stat(folder.c_str(), &folderStatus) != 0) return false;
  const bool shared = (folderStatus.st_mode & S_ISVTX) != 0 && (folderStatus.st_mode & S_IWOTH) != 0;
  return shared ? linkStatus.st_uid == folderStatus.st_uid : linkStatus.st_uid == 0;
}

// Never returns, so callers can use it in place of a throw.
[[noreturn]] void Refuse(const std::string& name, const std::string& reason) {
  throw EFCreateError(FormatMessage("Cannot create file \"%s\". %s", {name, reason}));
}

}  // namespace

// When fstat fails, the result has known false.
FileIdentity IdentityOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  return {.device = st.st_dev, .inode = st.st_ino, .known = true};
}

// Each pass lstat's the current name. A name that cannot be looked at, or a link that cannot be
// read, returns with exists false. A relative link target is joined to the link's folder, so
// "dir/a" pointing to "b" continues at "dir/b".
WriteTarget ResolveWriteTarget(const std::string& name) {
  WriteTarget target;
  fs::path path(name);
  for (int hop = 0;; ++hop) {
    target.path = path.string();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return target;
    if (!S_ISLNK(st.st_mode) || hop == kMaxLinkHops) {
      target.exists = true;
      target.mode = st.st_mode;
      target.identity = {.device = st.st_dev, .inode = st.st_ino, .known = true};
      return target;
    }
    if (!MayFollowLink(path, st)) {
      target.exists = true;
      target.mode = st.st_mode;
      target.refusedLink = true;
      return target;
    }
    std::error_code ec;
    const fs::path link = fs::read_symlink(path, ec);
    if (ec) return target;
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
}

std::string ReplacedOnDiskText(const std::string& name) {
  return FormatMessage("%s was replaced on disk since it was opened.", {name});
}

// Where a refused link leads now, looked at only to tell the user which
// refusal applies; it is never written through.
FileIdentity LinkTargetIdentity(const std::string& link) {
  struct stat st {};
  if (::stat(link.c_str(), &st) != 0) return {};
  return {.device = st.st_dev, .inode = st.st_ino, .known = true};
}

void CheckWriteTarget(const WriteTarget& target, const std::string& name, const FileIdentity& expected) {
  if (expected.known) {
    // A link that already led to the loaded file is refused as a link below;
    // one that leads elsewhere means the file was swapped.
    const bool swapped = target.refusedLink ? !(LinkTargetIdentity(target.path) == expected)
                                            : target.exists && !(target.identity == expected);
    // The swap check comes before the link refusal, so a refused link that now leads elsewhere is
    // reported as replaced.
    if (swapped) throw EFCreateError(ReplacedOnDiskText(name));
  }
  if (target.refusedLink) Refuse(name, "It is a symbolic link of another user, which is not followed.");
  // An absent target passes. A link past the hop limit is refused here by its kind.
  if (target.exists && !S_ISREG(target.mode))
    Refuse(name, "It is " + FileKindText(target.mode) + ", not a regular file.");
}

}  // namespace engine
