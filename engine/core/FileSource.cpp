/*
 * Implements a file-backed ByteSource. Open or the constructor takes a descriptor and fixes the
 * size once, using fstat or the block-device size ioctl. ReadAt then fills each request with a
 * pread loop. An I/O error becomes EMediumError, and any other failure or a short file becomes the
 * source read error; both carry the offset of the first byte not read.
 */
#include "engine/core/FileSource.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "engine/core/EngineErrors.h"

namespace engine {

namespace {

// The size of what fd is open on; raises EFOpenError for anything that
// cannot be read at an offset.
int64_t SizeOf(int fd, const std::string& name) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) ThrowOpenError(name, SystemErrorText(errno));
  if (S_ISREG(st.st_mode)) return st.st_size;
  if (S_ISBLK(st.st_mode)) {
    uint64_t bytes = 0;
    // A block device's length is not in st_size, so it comes from BLKGETSIZE64.
    if (::ioctl(fd, BLKGETSIZE64, &bytes) != 0) ThrowOpenError(name, SystemErrorText(errno));
    return static_cast<int64_t>(bytes);
  }
  // ThrowOpenError never returns, so no return statement follows.
  ThrowOpenError(name, "It is neither a regular file nor a block device");
}

}  // namespace

std::shared_ptr<FileSource> FileSource::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) ThrowOpenError(path, SystemErrorText(errno));
  return std::make_shared<FileSource>(fd, path);
}

FileSource::FileSource(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  try {
    size_ = SizeOf(fd_, name_);
  } catch (...) {
    ::close(fd_);
    throw;
  }
}

FileSource::~FileSource() { ::close(fd_); }

void FileSource::ReadAt(int64_t pos, std::span<uint8_t> out) const {
  CheckSourceRange(pos, static_cast<int64_t>(out.size()), size_);
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, pos + static_cast<int64_t>(done));
    // An interrupted pread is retried at the same offset.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EIO) {
      throw EMediumError(
          FormatMessage("Cannot read %s at offset %s.\n(%s.)",
                        {name_, std::to_string(pos + static_cast<int64_t>(done)), SystemErrorText(EIO)}));
    }
    if (n < 0) ThrowSourceReadError(name_, pos + static_cast<int64_t>(done), SystemErrorText(errno));
    // A zero return before out is full means the file is now shorter than the size taken when it
    // was opened.
    if (n == 0) ThrowSourceReadError(name_, pos + static_cast<int64_t>(done), kSourceShrankReason);
    done += static_cast<size_t>(n);
  }
}

}  // namespace engine
