/*
 * Maps the file-type bits of a mode to a phrase for messages.
 */
#include "engine/core/FileKind.h"

#include <sys/stat.h>

namespace engine {

std::string FileKindText(unsigned mode) {
  // Only the S_IFMT bits count, so permission bits never change the answer.
  switch (mode & S_IFMT) {
    case S_IFREG: return "a regular file";
    case S_IFDIR: return "a folder";
    case S_IFIFO: return "a FIFO";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFSOCK: return "a socket";
    case S_IFLNK: return "a symbolic link";
    default: return "an unknown kind of file";
  }
}

}  // namespace engine
