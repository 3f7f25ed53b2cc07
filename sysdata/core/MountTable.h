#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sysdata {

// One line of /proc/self/mountinfo: the device a file system is mounted
// from ("major:minor"), where, and what it says it is.
struct MountEntry {
  std::string device;      // "8:17"
  std::string mountPoint;  // with the kernel's octal escapes undone
  std::string source;      // "/dev/sdb1", or what the file system names
};

// The entries of a mountinfo text; lines that do not parse are skipped.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// The mount points of file systems on the block device "major:minor" or on
// one of its partitions. A partition's disk is found in sysfs
// (<sysfs>/dev/block/M:m/partition beside the disk's own dev file).
// mountInfo is the text of /proc/self/mountinfo.
std::vector<std::string> MountPointsOn(const std::string& device, std::string_view mountInfo,
                                       const std::string& sysfsRoot = "/sys");

// The mount points on the block device node (a path such as "/dev/sdb"),
// from this process's mount table; none for anything but a block device.
std::vector<std::string> MountPointsOnNode(const std::string& node, const std::string& sysfsRoot = "/sys");

// Reads /proc/self/mountinfo whole; empty when it cannot be read.
std::string ReadMountInfo(const std::string& path = "/proc/self/mountinfo");

}  // namespace sysdata
