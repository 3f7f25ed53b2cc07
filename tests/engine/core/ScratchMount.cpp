#include "ScratchMount.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

ScratchMount::ScratchMount(const std::string& options) {
  std::string pattern = (std::filesystem::temp_directory_path() / "dvmount-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return;
  path_ = buffer.data();
  mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

bool ScratchMount::makeReadOnly() {
  return mounted_ && ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

ScratchMount::~ScratchMount() {
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  if (!path_.empty()) ::rmdir(path_.c_str());
}
