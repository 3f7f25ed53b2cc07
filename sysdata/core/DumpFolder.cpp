#include "sysdata/core/DumpFolder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace sysdata {

namespace {

bool CanMakeFilesIn(const std::string& folder) {
  struct stat st {};
  // access() also answers EROFS for a read-only mount, which root meets too.
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string ChooseDumpFolder(const std::string& preferred, const std::string& fallback, bool& usedFallback) {
  usedFallback = !CanMakeFilesIn(preferred) && !fallback.empty();
  return usedFallback ? fallback : preferred;
}

}  // namespace sysdata
