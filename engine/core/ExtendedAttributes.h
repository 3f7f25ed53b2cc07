#pragma once

#include <string>

namespace engine {

// Copies every extended attribute of the file at path (not following a link)
// that this process can read onto the open file toFd: user attributes, the
// access control lists (system.posix_acl_*) and the SELinux label. Returns
// false, with errno set, when one of them could not be copied.
bool CopyExtendedAttributes(const std::string& path, int toFd);

}  // namespace engine
