#include "txdview/core/ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  if (offset < size_) got = static_cast<size_t>(std::min<uint64_t>(count, size_ - offset));
  if (got > 0) std::memcpy(out, data_ + offset, got);
  if (got < count) std::memset(out + got, 0, count - got);
  return got;
}

FileSource::FileSource(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd_);
    fd_ = -1;
    throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(err ? err : EINVAL));
  }
  size_ = static_cast<uint64_t>(st.st_size);
}

FileSource::~FileSource() {
  if (fd_ >= 0) ::close(fd_);
}

size_t FileSource::ReadDirect(uint64_t offset, uint8_t* out, size_t count) {
  size_t done = 0;
  while (done < count && offset + done < size_) {
    const ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a read error ends the data like the end of the file
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t FileSource::Read(uint64_t offset, uint8_t* out, size_t count) {
  size_t got = 0;
  if (count <= kWindowSize / 4) {
    const bool inWindow = offset >= windowStart_ && offset + count <= windowStart_ + windowLength_;
    if (!inWindow && offset < size_) {
      window_.resize(kWindowSize);
      windowStart_ = offset;
      windowLength_ = ReadDirect(offset, window_.data(), kWindowSize);
    }
    if (offset >= windowStart_ && offset < windowStart_ + windowLength_) {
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
