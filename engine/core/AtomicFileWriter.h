#pragma once

#include <string>

#include "engine/core/FileStream.h"
#include "engine/core/WriteTarget.h"

namespace engine {

// Writes a new version of a file without ever destroying the old one on the
// way: the bytes go to a temporary file in the same folder (see
// TemporaryFiles.h), which is flushed completely before the target is
// touched. Commit then renames it over the target, so the name always holds
// either the old or the new file. A writer destroyed without Commit removes
// its temporary file; temporaries left by killed saves of the same target are
// removed when the next writer starts.
//
// Where the rename would change the file's owner or group (the new file could
// not be given them) or the file has further hard links, Commit copies the
// flushed bytes into the file itself instead: the file keeps its inode, owner,
// group and links. That step is not atomic, so a flushed copy of the old
// content is made first (the caller's backup, see KeepsOldContentIn, or one of
// its own, see OldContentCopy); the room for the new content is reserved
// before the first byte changes, so a full disk stops it cleanly.
//
// The new file keeps the old one's extended attributes, ACLs and security
// label; where they cannot be copied, the file is rewritten in place.
//
// The target is found without following links that another user could have
// planted (see WriteTarget.h), and only a regular file is ever replaced.
class AtomicFileWriter {
 public:
  // Raises EFCreateError when the temporary file cannot be created;
  // EFolderNotWritable when that is because of the folder while the target
  // itself could be written (see InPlaceFileWriter); EFOpenError "Cannot
  // save readonly file %s." when the target exists and is read-only (see
  // ProbeFile), as a save under the document's own name would; EFCreateError
  // when the target is not a regular file, is a link of another user, or
  // (with a known expected identity) no longer leads to the file that was
  // opened.
  explicit AtomicFileWriter(const std::string& target, const FileIdentity& expected = {});
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  ByteStream& Stream() { return stream_; }
  // The file that is replaced: the target, or where a symbolic link at the
  // target leads (also when nothing is there yet).
  const std::string& RealTarget() const { return found_.path; }
  const std::string& TemporaryName() const { return tempName_; }
  // Whether Commit rewrites the existing file instead of renaming over it.
  bool WritesInPlace() const { return inPlace_; }
  // Tells the writer that copy holds a flushed copy of the old content (the
  // caller's backup), so an in-place commit needs none of its own.
  void KeepsOldContentIn(const std::string& copy) { oldContentCopy_ = copy; }
  // The file that holds the new content, once committed.
  const FileIdentity& WrittenIdentity() const { return written_; }

  // Forces the written bytes to disk; raises EWriteError. Commit does it too
  // (at no cost when nothing changed since); calling it first lets the caller
  // make a backup only once the new content is safe.
  void Flush();
  // Flushes, then puts the new content under the real target. The file keeps
  // the old file's permission bits, or gets the default ones for a new file.
  // Raises EWriteError or EFCreateError on failure; the target is then
  // untouched, except for an in-place write failing part way.
  void Commit();

 private:
  void CommitInPlace();
  void CommitByRename();

  std::string target_;
  WriteTarget found_;
  std::string tempName_;
  FileStream stream_;
  std::string oldContentCopy_;
  FileIdentity written_;
  bool inPlace_ = false;
  bool committed_ = false;
};

}  // namespace engine
