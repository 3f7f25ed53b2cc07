/*
 * Implements fixed-size reads over memory and over an open file, and both zero-fill whatever lies
 * past the end. ReadByte, ReadU16 and ReadU32 build little-endian values on top of the virtual
 * Read, so a short file yields zero bytes rather than an error. FileSource checks that the path is
 * a regular file both before and after opening it, and records its size once. It serves small
 * reads from a 64 KiB read-ahead window that is refilled at the requested offset, while larger
 * reads go straight to pread.
 */
#include "txdview/core/ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "txdview/core/TxdErrors.h"

namespace txdview {

namespace {
constexpr size_t kWindowSize = 64 * 1024;
}

uint8_t ByteSource::ReadByte(uint64_t offset) {
  uint8_t b = 0;
  Read(offset, &b, 1);
  return b;
}

uint16_t ByteSource::ReadU16(uint64_t offset) {
  uint8_t b[2];
  Read(offset, b, 2);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t ByteSource::ReadU32(uint64_t offset) {
  uint8_t b[4];
  Read(offset, b, 4);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

size_t MemorySource::Read(uint64_t offset, uint8_t* out, size_t count) {
  size_t got = 0;
  // An offset at or past the end gives 0 bytes; otherwise the copy stops at the end, so 4 bytes at
  // offset 10 of a 12-byte buffer give 2.
  if (offset < size_) got = static_cast<size_t>(std::min<uint64_t>(count, size_ - offset));
  if (got > 0) std::memcpy(out, data_ + offset, got);
  if (got < count) std::memset(out + got, 0, count - got);
  return got;
}

namespace {

// Why a file system object that exists cannot be read as a dictionary;
// empty for a regular file.
std::string NotARegularFile(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return {};
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(st.st_mode)) return "Not a regular file (a named pipe)";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "Not a regular file (a device)";
  if (S_ISSOCK(st.st_mode)) return "Not a regular file (a socket)";
  return "Not a regular file";
}

}  // namespace

FileSource::FileSource(const std::string& path) {
  const auto fail = [&path](const std::string& reason) {
    throw EFOpenError("Cannot open file \"" + path + "\". " + reason);
  };
  // Opening a named pipe would wait for a writer, a device may never end:
  // look before opening, and open without blocking in case the name was
  // swapped in between.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) fail(std::strerror(errno));
  if (const std::string reason = NotARegularFile(st); !reason.empty()) fail(reason);
  // The fstat below repeats the check on what was actually opened, since the name may point
  // elsewhere by now.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) fail(std::strerror(errno));
  std::string reason;
  if (::fstat(fd_, &st) != 0) reason = std::strerror(errno);
  if (reason.empty()) reason = NotARegularFile(st);
  if (!reason.empty()) {
    ::close(fd_);
    fd_ = -1;
    fail(reason);
  }
  // The size is taken only once, here; reads stop at it even if the file grows later.
  size_ = static_cast<uint64_t>(st.st_size);
}

FileSource::~FileSource() {
  if (fd_ >= 0) ::close(fd_);
}

size_t FileSource::ReadDirect(uint64_t offset, uint8_t* out, size_t count) {
  size_t done = 0;
  while (done < count && offset + done < size_) {
    const ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
    // An interrupted call is retried rather than ending the read.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a read error ends the data like the end of the file
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t FileSource::Read(uint64_t offset, uint8_t* out, size_t count) {
  size_t got = 0;
  // Reads of up to 16 KiB go through the window. A hit needs the whole range inside the window;
  // otherwise the window is refilled starting at offset.
  if (count <= kWindowSize / 4) {
    const bool inWindow = offset >= windowStart_ && offset + count <= windowStart_ + windowLength_;
    if (!inWindow && offset < size_) {
      window_.resize(kWindowSize);
      windowStart_ = offset;
      windowLength_ = ReadDirect(offset, window_.data(), kWindowSize);
    }
    if (offset >= windowStart_ && offset < windowStart_ + windowLength_) {
      // Near the end of the file the window is shorter than 64 KiB, so got can be less than count,
      // and the rest is zeroed below.
      got = static_cast<size_t>(std::min<uint64_t>(count, windowStart_ + windowLength_ - offset));
      std::memcpy(out, window_.data() + (offset - windowStart_), got);
    }
  } else {
    got = ReadDirect(offset, out, count);
  }
  if (got < count) std::memset(out + got, 0, count - got);
  return got;
}

}  // namespace txdview
