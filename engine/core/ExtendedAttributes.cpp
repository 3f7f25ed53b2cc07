/*
 * Copies a file's extended attributes onto an open descriptor by listing their names, reading each
 * value and setting it on the target, without following a symbolic link at the source. ReadAll
 * holds the size-then-read pattern that listing and reading share.
 */
#include "engine/core/ExtendedAttributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// The size-then-read calls of the xattr interface, retried while the value grows.
template <typename Call>
bool ReadAll(std::vector<char>& out, Call call) {
  // The value can grow between the size query and the read, which makes the read fail with ERANGE
  // and start again. Eight tries bound the loop; after them it returns false with errno still
  // ERANGE.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = call(nullptr, 0);
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    const ssize_t got = call(out.data(), out.size());
    if (got >= 0) {
      out.resize(static_cast<size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
  return false;
}

}  // namespace

bool CopyExtendedAttributes(const std::string& path, int toFd) {
  std::vector<char> names;
  if (!ReadAll(names, [&](char* buffer, size_t size) { return ::llistxattr(path.c_str(), buffer, size); })) {
    // A file system without attributes has none to lose.
    return errno == ENOTSUP;
  }
  std::vector<char> value;
  // The list is a run of NUL-terminated names, and each step skips one name and its terminator.
  for (size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    if (!ReadAll(value, [&](char* buffer, size_t size) { return ::lgetxattr(path.c_str(), name, buffer, size); })) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return false;
    }
    // With flags 0 the attribute is created or replaced on the target.
    if (::fsetxattr(toFd, name, value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

}  // namespace engine
