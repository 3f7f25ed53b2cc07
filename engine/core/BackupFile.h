#pragma once

#include <string>

namespace engine {

// How a backup takes the old content.
enum class BackupMethod {
  LinkOrCopy,  // a hard link to the file, or a copy where the file system has no links
  Copy,        // always a copy: the file itself is about to be rewritten
};

// The name of the backup of file: file followed by extension. Where that name
// would be longer than its folder allows, the file's own name is cut before
// its extension and marked with a short hash of the whole name, so both
// extensions survive and two long names never share one backup:
// "<cut name>~1a2b3c4d.bin.bak".
std::string BackupNameFor(const std::string& file, const std::string& extension);

// Puts the present content of file under backupName, replacing an older
// backup in one step, so there is always either the old or the new backup.
// Raises EMPDatavisor "Cannot delete previous backup %s. (%s)" when what is
// under backupName cannot be replaced, "Cannot create backup %s. (%s)" for
// any other failure; file is never touched.
void BackUpFile(const std::string& file, const std::string& backupName, BackupMethod method);

}  // namespace engine
