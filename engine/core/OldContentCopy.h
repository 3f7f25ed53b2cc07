#pragma once

#include <string>

namespace engine {

// A flushed copy of what a file holds, made before the file is rewritten in
// place: if the rewrite fails, is cancelled or the program is killed part way,
// the old bytes are still whole somewhere. The copy stays unless Discard is
// called, so a failure can tell the user where it is.
class OldContentCopy {
 public:
  // Copies all that fd holds into a new file kept for fileName (see
  // CreateKeptCopyFile); raises EMPDatavisor "Cannot create backup %s. (%s)".
  OldContentCopy(int fd, const std::string& fileName);

  const std::string& Path() const { return path_; }
  // Removes the copy once the new content is safely in place.
  void Discard();

 private:
  std::string path_;
};

// "The old content of NAME is kept in COPY.": what a failed in-place write tells.
std::string OldContentKeptText(const std::string& name, const std::string& copy);

}  // namespace engine
