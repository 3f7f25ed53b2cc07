/*
 * Rewrites an existing file in place. The constructor resolves and checks the target, opens it for
 * reading and writing, confirms it is still the expected file, and records its identity and an
 * old-content holder. Commit truncates at the current write position, flushes to disk, closes,
 * then discards the old content; a failed flush throws with a message naming where the old content
 * is kept.
 */
#include "engine/core/InPlaceFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/EngineErrors.h"

namespace engine {

namespace {

int OpenExisting(const std::string& target, const FileIdentity& expected) {
  const WriteTarget found = ResolveWriteTarget(target);
  if (!found.exists) {
    throw EFOpenError(FormatMessage("Cannot open file \"%s\". %s", {target, SystemErrorText(ENOENT)}));
  }
  // Only a regular file is rewritten; a pipe or device opened for writing could block.
  CheckWriteTarget(found, target, expected);
  // O_NOFOLLOW refuses a symbolic link as the last path component; O_NONBLOCK keeps open from
  // waiting on a FIFO.
  const int fd = ::open(found.path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    throw EFOpenError(FormatMessage("Cannot open file \"%s\". %s", {target, SystemErrorText(errno)}));
  }
  // Compared after opening, so a file swapped between the check and the open is refused and its
  // handle closed.
  if (!(IdentityOf(fd) == found.identity)) {
    ::close(fd);
    throw EFCreateError(ReplacedOnDiskText(target));
  }
  return fd;
}

}  // namespace

InPlaceFileWriter::InPlaceFileWriter(const std::string& target, const FileIdentity& expected)
    : target_(target),
      stream_(OpenExisting(target, expected), target),
      identity_(IdentityOf(stream_.Handle())),
      oldContent_(stream_.Handle(), target) {}

void InPlaceFileWriter::Commit() {
  // Truncating at the write position drops the old tail when the new content is shorter.
  stream_.SetSize(stream_.Position());
  if (::fsync(stream_.Handle()) != 0)
    throw EWriteError(FailureText("Stream write error (" + SystemErrorText(errno) + ")"));
  stream_.Close();
  oldContent_.Discard();
}

std::string InPlaceFileWriter::FailureText(const std::string& reason) const {
  // Adds only a space after a reason that already ends in a full stop: "Disk full." gives "Disk
  // full. " before the kept-content text.
  const bool stop = !reason.empty() && reason.back() == '.';
  return reason + (stop ? " " : ". ") + OldContentKeptText(target_, oldContent_.Path());
}

}  // namespace engine
