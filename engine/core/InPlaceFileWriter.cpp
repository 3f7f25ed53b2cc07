#include "engine/core/InPlaceFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/EngineErrors.h"

namespace engine {

namespace {

int OpenExisting(const std::string& target) {
  // Only a regular file is rewritten; a pipe or device opened for writing could block.
  struct stat st {};
  int error = 0;
  if (::stat(target.c_str(), &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  } else {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) return fd;
    error = errno;
  }
  throw EFOpenError(FormatMessage("Cannot open file \"%s\". %s", {target, SystemErrorText(error)}));
}

}  // namespace

InPlaceFileWriter::InPlaceFileWriter(const std::string& target) : stream_(OpenExisting(target), target) {}

void InPlaceFileWriter::Commit() {
  stream_.SetSize(stream_.Position());
  if (::fsync(stream_.Handle()) != 0) throw EWriteError("Stream write error (" + SystemErrorText(errno) + ")");
  stream_.Close();
}

}  // namespace engine
