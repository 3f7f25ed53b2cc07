#pragma once

#include <string>

#include "engine/core/FileStream.h"
#include "engine/core/OldContentCopy.h"
#include "engine/core/WriteTarget.h"

namespace engine {

// Writes a new version of an existing file into the file itself, for folders
// in which no temporary file can be made (see AtomicFileWriter). The old
// content is overwritten as the bytes go out, so a flushed copy of it is made
// first (see OldContentCopy; the folder being closed, it goes to the temporary
// folder), and a failure or cancel part way says where it is. The file keeps
// its inode, owner, permission bits and links. Nothing is cut before Commit.
class InPlaceFileWriter {
 public:
  // Opens the file for writing, never through a link of another user; raises
  // EFOpenError "Cannot open file "%s". %s" when it is missing or cannot be
  // written, EFCreateError when it is not a regular file or (with a known
  // expected identity) no longer the file that was opened, EMPDatavisor when
  // the copy of the old content cannot be made.
  explicit InPlaceFileWriter(const std::string& target, const FileIdentity& expected = {});

  ByteStream& Stream() { return stream_; }

  // Cuts the file at the end of what was written, flushes it to disk, closes
  // it and drops the copy of the old content; raises EWriteError on failure.
  void Commit();
  // The file being rewritten.
  FileIdentity Identity() const { return identity_; }
  // The flushed copy of the file's old content.
  const std::string& OldContentPath() const { return oldContent_.Path(); }
  // The message for a failure part way: reason, then where the old content is.
  std::string FailureText(const std::string& reason) const;

 private:
  std::string target_;
  FileStream stream_;
  FileIdentity identity_;
  OldContentCopy oldContent_;
};

}  // namespace engine
