#include "engine/core/BackupFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/core/EngineErrors.h"
#include "engine/core/FileStream.h"
#include "engine/core/TemporaryFiles.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

size_t NameLimit(const std::string& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<size_t>(limit) : NAME_MAX;
}

// Where text can be cut to at most length bytes without splitting a UTF-8 sequence.
size_t CharacterBoundary(const std::string& text, size_t length) {
  while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return length;
}

[[noreturn]] void ThrowBackupError(const std::string& backupName, int error) {
  throw EMPDatavisor(FormatMessage("Cannot create backup %s. (%s)", {backupName, SystemErrorText(error)}));
}

// A copy of file under a new temporary name beside it, flushed to disk, with
// the file's permission bits, owner (as far as allowed) and times.
std::string CopyToTemporary(const std::string& file, int& error) {
  const int in = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) {
    error = errno;
    return {};
  }
  std::string name;
  const int out = CreateTemporaryBeside(file, name);
  struct stat st {};
  bool ok = out >= 0 && ::fstat(in, &st) == 0 && CopyFileBytes(in, out, st.st_size);
  if (ok) {
    (void)!::fchown(out, st.st_uid, st.st_gid);
    ::fchmod(out, st.st_mode & 07777);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    ok = ::fsync(out) == 0;
  }
  error = ok ? 0 : errno;
  ::close(in);
  if (out >= 0 && ::close(out) != 0 && ok) {
    error = errno;
    ok = false;
  }
  if (!ok && out >= 0) ::unlink(name.c_str());
  return ok ? name : std::string();
}

bool NoLinksHere(int error) {
  // EPERM: a file system without links, or links refused for a file of another user.
  return error == EPERM || error == EOPNOTSUPP || error == EXDEV || error == EMLINK || error == ENOSYS;
}

}  // namespace

std::string BackupNameFor(const std::string& file, const std::string& extension) {
  const fs::path path(file);
  const std::string base = path.filename().string();
  const size_t limit = NameLimit(path.has_parent_path() ? path.parent_path().string() : std::string("."));
  if (base.size() + extension.size() <= limit) return file + extension;

  const size_t dot = base.rfind('.');
  std::string ownExtension = dot != std::string::npos && dot > 0 ? base.substr(dot) : std::string();
  std::string tail = "~" + FileNameHash(base).substr(0, 8) + ownExtension + extension;
  if (tail.size() > limit / 2) {
    // An extension this long is not one to keep.
    ownExtension.clear();
    tail = "~" + FileNameHash(base).substr(0, 8) + extension;
  }
  if (tail.size() >= limit) return file + extension;  // nothing fits; creating it reports why
  const std::string stem = base.substr(0, base.size() - ownExtension.size());
  const std::string cut = stem.substr(0, CharacterBoundary(stem, limit - tail.size()));
  return (path.parent_path() / (cut + tail)).string();
}

void BackUpFile(const std::string& file, const std::string& backupName, BackupMethod method) {
  std::string temporary;
  if (method == BackupMethod::LinkOrCopy) {
    temporary = LinkTemporaryBeside(file);
    if (temporary.empty() && !NoLinksHere(errno)) ThrowBackupError(backupName, errno);
  }
  if (temporary.empty()) {
    int error = 0;
    temporary = CopyToTemporary(file, error);
    if (temporary.empty()) ThrowBackupError(backupName, error);
  }
  // One rename replaces the older backup: no moment without a backup.
  if (::rename(temporary.c_str(), backupName.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    struct stat st {};
    if (::lstat(backupName.c_str(), &st) == 0) {
      throw EMPDatavisor(
          FormatMessage("Cannot delete previous backup %s. (%s)", {backupName, SystemErrorText(error)}));
    }
    ThrowBackupError(backupName, error);
  }
}

}  // namespace engine
