/*
 * ScratchMount makes a fresh directory under the temp path with mkdtemp and mounts a tmpfs on it
 * with the given options. makeReadOnly remounts it read-only, and the destructor detaches the
 * mount before removing the directory. ReadOnlyFolder uses such a 64k mount when running as root,
 * where file modes don't stop writes, and otherwise a plain directory locked by chmod. Files go in
 * through add before lock is called.
 */
#include "tests/engine/core/ScratchMount.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

ScratchMount::ScratchMount(const std::string& options) {
  std::string pattern = (std::filesystem::temp_directory_path() / "dvmount-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // On failure path_ stays empty and mounted_ false, so the destructor does nothing.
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

ReadOnlyFolder::ReadOnlyFolder() {
  if (::geteuid() == 0) {
    mount_ = std::make_unique<ScratchMount>("size=64k");
    available_ = mount_->available();
    path_ = mount_->path();
  } else {
    std::string pattern = (std::filesystem::temp_directory_path() / "dvro-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    available_ = mkdtemp(buffer.data()) != nullptr;
    path_ = buffer.data();
  }
}

ReadOnlyFolder::~ReadOnlyFolder() {
  if (mount_) return;
  ::chmod(path_.c_str(), 0755);
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void ReadOnlyFolder::add(const std::string& name, const std::string& content) {
  std::ofstream(path_ / name, std::ios::binary) << content;
}

bool ReadOnlyFolder::lock() {
  if (mount_) return mount_->makeReadOnly();
  for (const auto& entry : std::filesystem::directory_iterator(path_)) ::chmod(entry.path().c_str(), 0444);
  return ::chmod(path_.c_str(), 0555) == 0;
}
