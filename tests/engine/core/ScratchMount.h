#pragma once

#include <filesystem>
#include <string>

// A small tmpfs mounted on a fresh folder, for file-system failures that
// file modes cannot produce for root (a full disk, a read-only folder).
// Mounting needs privileges; available() says whether it worked.
class ScratchMount {
 public:
  // options as for mount -o, e.g. "size=64k" or "ro".
  explicit ScratchMount(const std::string& options);
  ~ScratchMount();
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool available() const { return mounted_; }
  const std::filesystem::path& path() const { return path_; }
  // Turns the mount read-only, after files were put in place.
  bool makeReadOnly();

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
};
