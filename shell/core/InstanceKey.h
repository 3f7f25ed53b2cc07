#pragma once

#include <string>

namespace shell {

// Name of the local socket through which later starts of the same program,
// by the same user, reach the running one. Another executable path, or
// another user, gives another name.
std::string InstanceSocketName(const std::string& canonicalExecutable, unsigned userId);

// Folder for the socket: the user's private runtime folder when there is one.
std::string InstanceSocketFolder();

}  // namespace shell
