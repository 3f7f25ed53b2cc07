#include "txdview/core/FileOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "txdview/core/TxdErrors.h"

namespace txdview {

namespace {

[[noreturn]] void Fail(const std::string& path, int err) {
  throw EFCreateError("Cannot create file \"" + path + "\". " + std::strerror(err));
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

namespace {

bool WriteAll(int fd, const std::vector<uint8_t>& bytes, int& err) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// A new file is written in place: there is no old content to protect, and a
// failed write removes what it began.
bool WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    Fail(path, errno);
  }
  int err = 0;
  const bool written = WriteAll(fd, bytes, err);
  if (::close(fd) != 0 && written) err = errno;
  if (!written || err != 0) {
    ::unlink(path.c_str());
    Fail(path, err);
  }
  return true;
}

// A short temporary name in the target's folder: the target's own name plus
// a suffix would not fit when the name is already near the 255-byte limit.
std::string TemporaryName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".texpeek-XXXXXX";
}

// An existing file is replaced through a temporary file and a rename, so a
// failed write never leaves a half file in place of the old one.
void ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temp = TemporaryName(path);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) Fail(path, errno);
  ::fchmod(fd, 0666 & ~CurrentUmask());
  int err = 0;
  if (!WriteAll(fd, bytes, err)) {
    ::close(fd);
    ::unlink(temp.c_str());
    Fail(path, err);
  }
  if (::close(fd) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
    err = errno;
    ::unlink(temp.c_str());
    Fail(path, err);
  }
}

}  // namespace

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (!WriteNewFile(path, bytes)) ReplaceFile(path, bytes);
}

}  // namespace txdview
