#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/TempDir.h"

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

// A folder holding the given files that can then not be written: a read-only
// scratch mount for root (which writes through any file mode), file and folder
// modes for everyone else.
class ReadOnlyFolder {
 public:
  ReadOnlyFolder();
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  // False when root could not mount; the test should then be skipped.
  bool available() const { return available_; }
  const std::filesystem::path& path() const { return path_; }
  // Puts a file in place; call before lock().
  void add(const std::string& name, const std::string& content);
  // Nothing can be created, removed or renamed in the folder any more; the
  // files named in writable can still be written themselves (for root: each
  // is a writable file from elsewhere, bound over its name).
  bool lock(const std::vector<std::string>& writable = {});

 private:
  std::unique_ptr<ScratchMount> mount_;
  std::unique_ptr<testutil::TempDir> originals_;  // where root's writable files really live
  std::filesystem::path path_;
  bool available_ = true;
};
