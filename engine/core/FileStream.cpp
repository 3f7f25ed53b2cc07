/*
 * Wraps a raw descriptor as a ByteStream. Read and Write loop over partial transfers and record
 * the last errno in lastError_ instead of throwing, while Close and SetSize raise EWriteError.
 * SizeKnown says whether st_size can be taken as the length to read. CopyFileBytes copies a byte
 * count between two descriptors from offset 0, inside the kernel when it can and through a buffer
 * otherwise.
 */
#include "engine/core/FileStream.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "engine/core/EngineErrors.h"

namespace engine {

FileStream FileStream::OpenForReading(const std::string& name) {
  // Never waits in open: a name swapped for a FIFO after it was looked at
  // must not hang the program. What was opened is checked by the caller.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    ThrowOpenError(name, SystemErrorText(errno));
  }
  return FileStream(fd, name);
}

FileStream::FileStream(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}

// The moved-from stream gets fd -1, so its destructor and Close leave the descriptor alone.
FileStream::FileStream(FileStream&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)), lastError_(other.lastError_) {}

FileStream::~FileStream() {
  if (fd_ >= 0) ::close(fd_);
}

void FileStream::Close() {
  if (fd_ < 0) return;
  // The descriptor is cleared before close, so a failing close is never repeated by the
  // destructor.
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) {
    throw EWriteError("Stream write error (" + SystemErrorText(errno) + ")");
  }
}

int64_t FileStream::Read(void* buffer, int64_t count) {
  int64_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < count) {
    const ssize_t n = ::read(fd_, out + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) lastError_ = errno;
    // End of file or an error ends the loop with fewer bytes than asked, and the caller compares
    // the count.
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t FileStream::Write(const void* buffer, int64_t count) {
  int64_t done = 0;
  const auto* in = static_cast<const char*>(buffer);
  while (done < count) {
    const ssize_t n = ::write(fd_, in + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      lastError_ = errno;
      break;
    }
    done += n;
  }
  return done;
}

int64_t FileStream::Seek(int64_t offset, SeekOrigin origin) {
  const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
  // Returns -1 on failure, as lseek does.
  return ::lseek(fd_, offset, whence);
}

int64_t FileStream::Size() const {
  struct stat st {};
  // A failed fstat reads as size 0.
  return ::fstat(fd_, &st) == 0 ? st.st_size : 0;
}

bool FileStream::SizeKnown() const {
  struct stat st {};
  // Anything but a regular file, and a size of 0, count as unknown.
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return false;
  // Kernel attribute files claim a page whatever they hold.
  struct statfs fs {};
  // If fstatfs itself fails, the size is trusted rather than refused.
  return ::fstatfs(fd_, &fs) != 0 || (fs.f_type != PROC_SUPER_MAGIC && fs.f_type != SYSFS_MAGIC);
}

bool CopyFileBytes(int in, int out, int64_t count) {
  // Both offsets start at 0 and are passed by pointer, so the descriptors' own file positions are
  // neither used nor moved.
  loff_t inPos = 0;
  loff_t outPos = 0;
  bool inKernel = true;
  std::vector<char> buffer;
  while (outPos < count) {
    // Each step asks for at most 1 << 30 bytes.
    const size_t chunk = static_cast<size_t>(std::min<int64_t>(count - outPos, int64_t{1} << 30));
    ssize_t n = -1;
    if (inKernel) {
      n = ::copy_file_range(in, &inPos, out, &outPos, chunk, 0);
      // These errors mean the kernel cannot copy between these descriptors. The loop then switches
      // to pread and pwrite for the rest, continuing from the same offsets.
      if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        inKernel = false;
        continue;
      }
    } else {
      if (buffer.empty()) buffer.resize(1 << 20);
      n = ::pread(in, buffer.data(), std::min(chunk, buffer.size()), inPos);
      // All n bytes read are written before the next read, and interrupted writes are retried; a
      // write of 0 bytes is reported as EIO.
      for (ssize_t done = 0; n > 0 && done < n;) {
        const ssize_t w = ::pwrite(out, buffer.data() + done, static_cast<size_t>(n - done), outPos);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
          if (w == 0) errno = EIO;
          return false;
        }
        done += w;
        outPos += w;
      }
      if (n > 0) inPos += n;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A return of 0 from copy_file_range or pread before count bytes have been copied means the
    // source is shorter than count.
    if (n == 0) {
      errno = EIO;  // the source ended early
      return false;
    }
  }
  return true;
}

void FileStream::SetSize(int64_t size) {
  if (::ftruncate(fd_, size) != 0) throw EWriteError("Stream write error (" + SystemErrorText(errno) + ")");
}

}  // namespace engine
