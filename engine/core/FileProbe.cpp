#include "engine/core/FileProbe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

FileProbe ProbeFile(const std::string& name) {
  FileProbe probe;
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) {
    probe.error = errno;
    return probe;
  }
  // Only regular files hold a document; a pipe or device would block or read as empty.
  if (!S_ISREG(st.st_mode)) {
    probe.error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return probe;
  }
  const int readFd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (readFd < 0) {
    probe.error = errno;
    return probe;
  }
  ::close(readFd);
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0) {
    const int writeFd = ::open(name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (writeFd >= 0) {
      ::close(writeFd);
      probe.readOnly = false;
    }
  }
  probe.ok = true;
  return probe;
}

}  // namespace engine
