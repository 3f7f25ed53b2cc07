#include "engine/core/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "engine/core/EngineErrors.h"
#include "engine/core/ExtendedAttributes.h"
#include "engine/core/FileProbe.h"
#include "engine/core/OldContentCopy.h"
#include "engine/core/TemporaryFiles.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string CreateErrorText(const std::string& name, int error) {
  return FormatMessage("Cannot create file \"%s\". %s", {name, SystemErrorText(error)});
}

[[noreturn]] void ThrowCreateError(const std::string& name, int error) {
  throw EFCreateError(CreateErrorText(name, error));
}

[[noreturn]] void ThrowWriteError(int error) {
  throw EWriteError("Stream write error (" + SystemErrorText(error) + ")");
}

// Whether an existing regular file could be opened for writing (nothing is
// written) and its mode does not mark it read-only.
bool WritableInPlace(const std::string& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return false;
  }
  const int fd = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Clears away what killed saves of the real target left, then creates the
// temporary beside it; raises EFCreateError naming the target, or
// EFolderNotWritable when only the folder is in the way.
int CreateTemporary(const std::string& target, const std::string& realTarget, std::string& tempName) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  RemoveStaleTemporaries(realTarget, now);
  const int fd = CreateTemporaryBeside(realTarget, tempName);
  if (fd < 0) {
    const int error = errno;
    if ((error == EACCES || error == EPERM || error == EROFS) && WritableInPlace(realTarget)) {
      throw EFolderNotWritable(CreateErrorText(target, error));
    }
    ThrowCreateError(target, error);
  }
  return fd;
}

mode_t DefaultMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Resolves target, refusing what may not be replaced before anything is created.
WriteTarget CheckedTarget(const std::string& target, const FileIdentity& expected) {
  WriteTarget found = ResolveWriteTarget(target);
  CheckWriteTarget(found, target, expected);
  return found;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& target, const FileIdentity& expected)
    : target_(target),
      found_(CheckedTarget(target, expected)),
      stream_(CreateTemporary(target_, found_.path, tempName_), target) {
  try {
    const int fd = stream_.Handle();
    struct stat old {};
    if (!found_.exists || ::lstat(found_.path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
      ::fchmod(fd, DefaultMode());
      return;
    }
    const FileProbe probe = ProbeFile(found_.path);
    if (probe.ok && probe.readOnly) throw EFOpenError(FormatMessage("Cannot save readonly file %s.", {target_}));
    // A rename puts a new inode under the name: it would take the saver's
    // owner and group unless the new file can be given the old ones (root, or
    // a group of the saver's own), and it would leave every other hard link
    // holding the old content. In both cases the file is rewritten in place
    // instead, keeping its inode, owner, group and links.
    struct stat fresh {};
    ::fstat(fd, &fresh);
    if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
      inPlace_ = true;
    }
    if (old.st_nlink > 1) inPlace_ = true;
    // After fchown, which may clear the set-id bits.
    ::fchmod(fd, old.st_mode & 07777);
    // The new file takes the old one's extended attributes, access control
    // lists and security label (after the mode, which would reset the ACL's
    // mask). Where one cannot be given to it, the file is rewritten in place
    // instead, which keeps them all.
    if (!inPlace_ && !CopyExtendedAttributes(found_.path, fd)) inPlace_ = true;
  } catch (...) {
    ::unlink(tempName_.c_str());
    throw;  // the stream closes its descriptor itself
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!committed_) {
    try {
      stream_.Close();
    } catch (...) {
    }
    ::unlink(tempName_.c_str());
  }
}

void AtomicFileWriter::Flush() {
  if (::fsync(stream_.Handle()) != 0) ThrowWriteError(errno);
}

void AtomicFileWriter::Commit() {
  Flush();
  if (inPlace_) {
    CommitInPlace();
  } else {
    CommitByRename();
  }
}

void AtomicFileWriter::CommitByRename() {
  // What was found at the start must still be there: a file swapped in
  // meanwhile is not ours to replace.
  struct stat now {};
  if (found_.exists && ::lstat(found_.path.c_str(), &now) == 0 &&
      !(FileIdentity{.device = now.st_dev, .inode = now.st_ino, .known = true} == found_.identity)) {
    throw EFCreateError(ReplacedOnDiskText(target_));
  }
  written_ = IdentityOf(stream_.Handle());
  stream_.Close();
  if (::rename(tempName_.c_str(), found_.path.c_str()) != 0) ThrowCreateError(target_, errno);
  committed_ = true;
  // Make the rename itself durable.
  const fs::path real(found_.path);
  const fs::path folder = real.has_parent_path() ? real.parent_path() : fs::path(".");
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

void AtomicFileWriter::CommitInPlace() {
  // Never through a link, and only into the very file that was found.
  const int out = ::open(found_.path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (out < 0) {
    if (errno == ELOOP) throw EFCreateError(ReplacedOnDiskText(target_));
    ThrowCreateError(target_, errno);
  }
  if (!(IdentityOf(out) == found_.identity)) {
    ::close(out);
    throw EFCreateError(ReplacedOnDiskText(target_));
  }
  std::optional<OldContentCopy> copy;
  try {
    if (oldContentCopy_.empty()) copy.emplace(out, found_.path);
  } catch (...) {
    ::close(out);
    throw;
  }
  // Once bytes may have changed, a failure says where the old ones are.
  const std::string keptIn = copy ? copy->Path() : oldContentCopy_;
  const auto fail = [&](int error) {
    ::close(out);
    throw EWriteError("Stream write error (" + SystemErrorText(error) + "). " + OldContentKeptText(target_, keptIn));
  };
  const int64_t size = stream_.Size();
  // Room first: a disk too full for the new content fails here, before any
  // byte of the old content changed.
  if (::fallocate(out, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
    const int error = errno;
    ::close(out);
    if (copy) copy->Discard();
    ThrowWriteError(error);
  }
  if (!CopyFileBytes(stream_.Handle(), out, size) || ::ftruncate(out, size) != 0 || ::fsync(out) != 0) fail(errno);
  if (::close(out) != 0) {
    throw EWriteError("Stream write error (" + SystemErrorText(errno) + "). " + OldContentKeptText(target_, keptIn));
  }
  if (copy) copy->Discard();
  written_ = found_.identity;
  committed_ = true;
  // The new content is in place; the temporary only held a copy of it.
  ::unlink(tempName_.c_str());
}

}  // namespace engine
