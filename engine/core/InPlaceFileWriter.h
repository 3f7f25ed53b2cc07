#pragma once

#include <string>

#include "engine/core/FileStream.h"

namespace engine {

// Writes a new version of an existing file into the file itself, for folders
// in which no temporary file can be made (see AtomicFileWriter). The old
// content is overwritten as the bytes go out, so a failure or a cancel part
// way leaves the file partly rewritten; the file keeps its inode, owner,
// permission bits and links. Nothing is cut before Commit, so a writer given
// up before it wrote anything leaves the file as it was.
class InPlaceFileWriter {
 public:
  // Opens the file for writing; raises EFOpenError "Cannot open file "%s". %s"
  // when it is missing or cannot be written.
  explicit InPlaceFileWriter(const std::string& target);

  ByteStream& Stream() { return stream_; }

  // Cuts the file at the end of what was written, flushes it to disk and
  // closes it; raises EWriteError on failure.
  void Commit();

 private:
  FileStream stream_;
};

}  // namespace engine
