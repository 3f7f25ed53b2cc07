#pragma once

#include <string>

#include "engine/core/FileStream.h"

namespace engine {

// Writes a new version of a file without ever destroying the old one on the
// way: the bytes go to a temporary file in the same folder, which replaces
// the target by a rename only after it was written and flushed completely.
// A writer that is destroyed without Commit removes its temporary file.
class AtomicFileWriter {
 public:
  // Raises EFCreateError when the temporary file cannot be created;
  // EFolderNotWritable when that is because of the folder while the target
  // itself could be written (see InPlaceFileWriter).
  explicit AtomicFileWriter(const std::string& target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  ByteStream& Stream() { return stream_; }
  // The file that is replaced: the target, or what a symbolic link at the target points to.
  const std::string& RealTarget() const { return realTarget_; }
  const std::string& TemporaryName() const { return tempName_; }

  // Flushes the data to disk and renames it over the real target. The new file
  // has the old file's permission bits, or the default ones for a new file.
  // Raises EWriteError or EFCreateError on failure; the target is then untouched.
  void Commit();

 private:
  std::string target_;
  std::string realTarget_;
  std::string tempName_;
  FileStream stream_;
  bool committed_ = false;
};

}  // namespace engine
