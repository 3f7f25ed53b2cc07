/*
 * Finds where a block device is mounted, from mount table text in mountinfo format. ParseMountInfo
 * takes each line's major:minor, mount point and source. MountPointsOn keeps the entries on the
 * device itself or on any of its partitions, using sysfs to map a partition to its disk.
 * MountPointsOnNode starts from a device node instead of a major:minor.
 */
#include "sysdata/core/MountTable.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace sysdata {

namespace {

// The kernel writes space, tab, newline and backslash in paths as \ooo.
std::string Unescape(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // A backslash is decoded only when three octal digits follow: "\040" gives 0 * 64 + 4 * 8 + 0
    // = 32, a space. Any other backslash is kept as it is.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view octal = field.substr(i + 1, 3);
      if (octal.find_first_not_of("01234567") == std::string_view::npos) {
        out += static_cast<char>((octal[0] - '0') * 64 + (octal[1] - '0') * 8 + (octal[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

std::string FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// The disk that a partition "major:minor" belongs to, or "" when it is no partition.
std::string DiskOfPartition(const std::string& device, const std::string& sysfsRoot) {
  const std::filesystem::path node = std::filesystem::path(sysfsRoot) / "dev" / "block" / device;
  std::error_code error;
  if (!std::filesystem::exists(node / "partition", error)) return {};
  // <sysfs>/dev/block/MAJOR:MINOR links into the partition's folder. Resolving the link makes its
  // parent the disk's folder, whose dev file holds the disk's major:minor.
  const std::filesystem::path real = std::filesystem::canonical(node, error);
  if (error) return {};
  return FirstLine(real.parent_path() / "dev");
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> entries;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    // Splitting on whitespace keeps paths whole, since spaces inside them arrive escaped.
    const std::vector<std::string> words{std::istream_iterator<std::string>(fields),
                                         std::istream_iterator<std::string>()};
    // id, parent, major:minor, root, mount point, options, optional fields..., "-", type, source, ...
    size_t separator = 6;
    while (separator < words.size() && words[separator] != "-") ++separator;
    // Optional fields start at word 6 and end at the "-". The type and source follow it, so a line
    // without both is skipped.
    if (words.size() < 6 || separator + 2 >= words.size()) continue;
    entries.push_back({words[2], Unescape(words[4]), Unescape(words[separator + 2])});
  }
  return entries;
}

std::vector<std::string> MountPointsOn(const std::string& device, std::string_view mountInfo,
                                       const std::string& sysfsRoot) {
  std::vector<std::string> points;
  for (const MountEntry& entry : ParseMountInfo(mountInfo)) {
    // device is a major:minor, so a disk also matches mounts of its partitions.
    if (entry.device == device || DiskOfPartition(entry.device, sysfsRoot) == device) {
      points.push_back(entry.mountPoint);
    }
  }
  return points;
}

std::vector<std::string> MountPointsOnNode(const std::string& node, const std::string& sysfsRoot) {
  struct stat st {};
  if (::stat(node.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) return {};
  // The device number comes from the node's st_rdev, in the same major:minor form as the mount
  // table's field.
  const std::string device = std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev));
  return MountPointsOn(device, ReadMountInfo(), sysfsRoot);
}

std::string ReadMountInfo(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace sysdata
