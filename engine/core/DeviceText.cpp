/*
 * Builds the message for a block device that may not be opened, naming the group that owns its
 * node.
 */
#include "engine/core/DeviceText.h"

#include <grp.h>
#include <sys/stat.h>

#include <vector>

namespace engine {

std::string DeviceAccessText(const std::string& name) {
  // Used when stat fails. The group number is used when getgrgid_r finds no name or its buffer is
  // too small.
  std::string group = "disk";
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) {
    group = std::to_string(st.st_gid);
    std::vector<char> buffer(4096);
    struct group entry {};
    struct group* found = nullptr;
    if (::getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
      group = found->gr_name;
    }
  }
  return "Opening " + name + " needs root or membership of the group '" + group + "'";
}

}  // namespace engine
