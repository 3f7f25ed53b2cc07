#pragma once

#include <string>

namespace engine {

// Result of ProbeFile: whether the file can be read, and whether it can only be read.
struct FileProbe {
  bool ok = false;
  bool readOnly = true;
  int error = 0;  // errno of the failure when not ok
};

// Looks at a regular file without changing it. It is read-only when it cannot
// be opened for writing, or when its mode gives nobody the right to write:
// root could still write it, but the mode says the file is not to be changed.
FileProbe ProbeFile(const std::string& name);

}  // namespace engine
