/*
 * Creates a fresh temporary folder with a tmpfs mounted on it, and builds ReadOnlyFolder on that:
 * root gets a scratch mount that is later remounted read-only, with copies of the writable files
 * bound over their names, while other users get a plain folder locked by file modes. Destructors
 * undo the mounts and then remove the folders.
 */
#include "tests/common/ScratchMount.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

ScratchMount::ScratchMount(const std::string& options) {
  std::string pattern = (std::filesystem::temp_directory_path() / "dvmount-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkdtemp fills in the XXXXXX in place, so it needs this writable copy; on failure path_ stays
  // empty and nothing is mounted or removed.
  if (!mkdtemp(buffer.data())) return;
  path_ = buffer.data();
  mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

bool ScratchMount::makeReadOnly() {
  // A failed first mount makes this false without trying the remount.
  return mounted_ && ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

ScratchMount::~ScratchMount() {
  // MNT_DETACH lets the unmount go ahead even while files on it are still open.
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
  // Members are destroyed in reverse order, which would drop originals_ first; resetting here
  // unmounts the binds before their copies are removed.
  if (mount_) {
    mount_.reset();  // detaches the bound files with the folder
    originals_.reset();
    return;
  }
  ::chmod(path_.c_str(), 0755);
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void ReadOnlyFolder::add(const std::string& name, const std::string& content) {
  std::ofstream(path_ / name, std::ios::binary) << content;
}

bool ReadOnlyFolder::lock(const std::vector<std::string>& writable) {
  const auto isWritable = [&](const std::filesystem::path& file) {
    return std::find(writable.begin(), writable.end(), file.filename().string()) != writable.end();
  };
  if (!mount_) {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      ::chmod(entry.path().c_str(), isWritable(entry.path()) ? 0644 : 0444);
    }
    return ::chmod(path_.c_str(), 0555) == 0;
  }
  // A read-only mount holds no writable file, so a copy from a writable
  // folder is bound over the name once the mount is read-only.
  if (!writable.empty()) originals_ = std::make_unique<testutil::TempDir>();
  for (const std::string& name : writable) {
    std::filesystem::copy_file(path_ / name, originals_->path() / name);
  }
  // The copies were taken before this remount; each is then bound over its read-only name.
  if (!mount_->makeReadOnly()) return false;
  for (const std::string& name : writable) {
    const std::string original = (originals_->path() / name).string();
    if (::mount(original.c_str(), (path_ / name).c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
  }
  return true;
}
