/*
 * Probes the file system once. Disk dumps need a listable folder, meaning a directory with read
 * and search access; memory dumps only need a source that stat can see.
 */
#include "shell/core/StartupFlags.h"

#include <sys/stat.h>
#include <unistd.h>

namespace shell {

StartupFlags DetectStartupFlags(const std::string& blockDeviceFolder, const std::string& memorySource) {
  StartupFlags flags;
  struct stat st {};
  flags.diskDumpAvailable = ::stat(blockDeviceFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                            ::access(blockDeviceFolder.c_str(), R_OK | X_OK) == 0;
  flags.memoryDumpAvailable = ::stat(memorySource.c_str(), &st) == 0;
  return flags;
}

}  // namespace shell
