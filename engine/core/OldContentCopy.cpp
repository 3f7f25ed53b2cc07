/*
 * Makes a backup of a file's old bytes before an in-place rewrite, and removes it when asked. The
 * constructor sets path_ only after the copy was written, fsynced and closed without error. On any
 * failure it removes the partial file and raises EMPDatavisor, so a set path always names a
 * completed copy.
 */
#include "engine/core/OldContentCopy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/EngineErrors.h"
#include "engine/core/FileStream.h"
#include "engine/core/TemporaryFiles.h"

namespace engine {

OldContentCopy::OldContentCopy(int fd, const std::string& fileName) {
  std::string name;
  const int out = CreateKeptCopyFile(fileName, name);
  if (out < 0) {
    throw EMPDatavisor(FormatMessage("Cannot create backup %s. (%s)", {fileName, SystemErrorText(errno)}));
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && CopyFileBytes(fd, out, st.st_size) && ::fsync(out) == 0;
  // errno is saved before close, which could overwrite it, so the message names the first failure.
  const int error = errno;
  ok = ::close(out) == 0 && ok;
  if (!ok) {
    ::unlink(name.c_str());
    throw EMPDatavisor(FormatMessage("Cannot create backup %s. (%s)", {name, SystemErrorText(error)}));
  }
  path_ = name;
}

void OldContentCopy::Discard() {
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
}

std::string OldContentKeptText(const std::string& name, const std::string& copy) {
  return FormatMessage("The old content of %s is kept in %s.", {name, copy});
}

}  // namespace engine
