#include "engine/core/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/EngineErrors.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ResolveTarget(const std::string& target) {
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    const fs::path real = fs::canonical(target, ec);
    if (!ec) return real.string();
  }
  return target;
}

std::string CreateErrorText(const std::string& name, int error) {
  return FormatMessage("Cannot create file \"%s\". %s", {name, SystemErrorText(error)});
}

[[noreturn]] void ThrowCreateError(const std::string& name, int error) {
  throw EFCreateError(CreateErrorText(name, error));
}

// Whether an existing regular file could be opened for writing (nothing is written).
bool WritableInPlace(const std::string& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Creates the temporary file beside the real target; raises EFCreateError
// naming the target, or EFolderNotWritable when only the folder is in the way.
int CreateTemporary(const std::string& target, const std::string& realTarget, std::string& tempName) {
  const fs::path path(realTarget);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if ((error == EACCES || error == EPERM || error == EROFS) && WritableInPlace(realTarget)) {
      throw EFolderNotWritable(CreateErrorText(target, error));
    }
    ThrowCreateError(target, error);
  }
  tempName.assign(buffer.data());
  return fd;
}

mode_t DefaultMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& target)
    : target_(target),
      realTarget_(ResolveTarget(target)),
      stream_(CreateTemporary(target_, realTarget_, tempName_), target) {
  // The new file takes the old one's permission bits (and, for root, its owner),
  // taken now because a backup may move the old file away before Commit.
  const int fd = stream_.Handle();
  struct stat old {};
  if (::stat(realTarget_.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
    if (::geteuid() == 0) (void)!::fchown(fd, old.st_uid, old.st_gid);
  } else {
    ::fchmod(fd, DefaultMode());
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

void AtomicFileWriter::Commit() {
  if (::fsync(stream_.Handle()) != 0) throw EWriteError("Stream write error (" + SystemErrorText(errno) + ")");
  stream_.Close();
  if (::rename(tempName_.c_str(), realTarget_.c_str()) != 0) ThrowCreateError(target_, errno);
  committed_ = true;
  // Make the rename itself durable.
  const fs::path folder = fs::path(realTarget_).has_parent_path() ? fs::path(realTarget_).parent_path() : fs::path(".");
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

}  // namespace engine
