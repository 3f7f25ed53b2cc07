/*
 * Reads files and block devices by offset, through pread on a descriptor that the FileSource owns
 * and closes on destruction. Every failure, at open or at read, becomes an ESourceError whose text
 * names the path.
 */
#include "sysdata/core/FileSource.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>

#include "engine/core/EngineErrors.h"

namespace sysdata {

namespace {

[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
  throw ESourceError(std::string(what) + path + ": " + engine::SystemErrorText(error), error);
}

}  // namespace

std::unique_ptr<FileSource> FileSource::Open(const std::string& path) {
  int fd;
  do {
    // open is retried while a signal interrupts it. O_CLOEXEC keeps the descriptor out of child
    // processes.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail("Cannot read ", path, errno);
  return std::unique_ptr<FileSource>(new FileSource(fd, path));
}

SourceOpener FileSource::Opener(const std::string& path) {
  return [path]() -> std::unique_ptr<ByteSource> { return Open(path); };
}

FileSource::~FileSource() { ::close(fd_); }

size_t FileSource::ReadAt(uint64_t offset, void* buffer, size_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const uint64_t at = offset + done;
    // An offset that wraps or passes the largest off_t fails with EINVAL before pread is reached.
    if (at < offset || at > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) Fail("Cannot read ", path_, EINVAL);
    const ssize_t got = ::pread(fd_, out + done, count - done, static_cast<off_t>(at));
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot read ", path_, errno);
    }
    // pread returning 0 means end of file, so fewer than count bytes come back. A short read that
    // is not the end is continued.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

uint64_t FileSource::Size() const {
  // Seeking to the end gives the size of block devices too. Moving the file position does not
  // disturb ReadAt, since pread ignores it.
  const off_t end = ::lseek(fd_, 0, SEEK_END);
  if (end < 0) Fail("Cannot read ", path_, errno);
  return static_cast<uint64_t>(end);
}

std::string ReadWholeFile(const std::string& path, size_t limit) {
  auto file = FileSource::Open(path);
  std::string bytes;
  // Files of /sys may report any size; read until the end instead.
  constexpr size_t kStep = 64 * 1024;
  for (;;) {
    const size_t at = bytes.size();
    bytes.resize(at + kStep);
    const size_t got = file->ReadAt(at, bytes.data() + at, kStep);
    bytes.resize(at + got);
    if (bytes.size() > limit) throw ESourceError("Cannot read " + path + ": " + engine::SystemErrorText(EFBIG), EFBIG);
    // A full step may not be the end: a file of exactly 65,536 bytes takes a second read, which
    // returns 0.
    if (got < kStep) return bytes;
  }
}

}  // namespace sysdata
