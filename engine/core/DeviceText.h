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

// A changed sector whose old bytes could not be read is not half written.
inline constexpr const char* kUnreadableSectorMessage =
    "Sector %s of %s cannot be read, so the bytes of it that were not changed are unknown. Overwrite the whole "
    "sector, or close the disk without saving, before writing to it.";

}  // namespace engine
