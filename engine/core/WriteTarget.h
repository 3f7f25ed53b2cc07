#pragma once

#include <sys/types.h>

#include <string>

namespace engine {

// Which file a name stood for when it was opened: a later write checks that
// the name still leads there.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool known = false;

  bool operator==(const FileIdentity& other) const {
    return known == other.known && device == other.device && inode == other.inode;
  }
};

// The identity of an open file; unknown when it cannot be read.
FileIdentity IdentityOf(int fd);

// Where a write to a name lands. Symbolic links are followed only where the
// kernel's protected-symlinks rule would follow them for us: in a sticky,
// world-writable folder a link of our own or of the folder's owner; anywhere
// else a link of our own or of root. A link that another user could have
// planted to make us overwrite a file of ours is never followed.
struct WriteTarget {
  std::string path;  // the last name reached; not a link when it exists
  bool exists = false;
  mode_t mode = 0;           // of what is there, when it exists
  FileIdentity identity;     // of what is there, when it exists
  bool refusedLink = false;  // a link on the way was another user's
};

// Resolves name as above. Never raises: a refused link leaves path at the
// link with refusedLink set; a name that cannot be looked at counts as absent
// (creating it then reports why).
WriteTarget ResolveWriteTarget(const std::string& name);

// Raises EFCreateError "Cannot create file "NAME". REASON" unless the target
// is absent or a regular file reached through trusted links; with a known
// expected identity, raises "NAME was replaced on disk since it was opened."
// when the name now leads to another file.
void CheckWriteTarget(const WriteTarget& target, const std::string& name, const FileIdentity& expected);

// The message for a file whose name no longer leads to the file that was opened.
std::string ReplacedOnDiskText(const std::string& name);

}  // namespace engine
