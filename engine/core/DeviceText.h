#pragma once

#include <string>

namespace engine {

// "Opening NAME needs root or membership of the group 'GROUP'": the group
// that owns the device node (by number when it has no name).
std::string DeviceAccessText(const std::string& name);

// Saving a device document whose writing was not allowed.
inline constexpr const char* kDeviceWritingNotAllowedMessage =
    "%s is open read-only. Choose Allow Writing on the Edit menu to change it.";

// The kernel refused the exclusive open for writing.
inline constexpr const char* kDeviceBusyMessage =
    "Cannot write %s.\n(It is in use: a file system on it is mounted, or another program holds it.)";

}  // namespace engine
