#include "shell/core/InstanceKey.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>

namespace shell {

std::string InstanceSocketName(const std::string& canonicalExecutable, unsigned userId) {
  // FNV-1a keeps the name short and stable across runs.
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : canonicalExecutable) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char name[64];
  std::snprintf(name, sizeof name, "datavis-%u-%016llx", userId, static_cast<unsigned long long>(hash));
  return name;
}

std::string InstanceSocketFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && *runtime ? runtime : "";
}

}  // namespace shell
