#pragma once

#include <string>
#include <vector>

namespace editor {

// Which stored settings can be read. The settings library opens its files
// with a blocking read, so a FIFO in their place would stall the start.
enum class SettingsSource {
  Usual,         // the own file and the shared ones beside it, as the library reads them
  OwnFileOnly,   // a shared file is not a regular file: only the own file is read
  Defaults,      // the own file is not a regular file: start with the defaults, store elsewhere
};

struct SettingsCheck {
  SettingsSource source = SettingsSource::Usual;
  // One line for each file left alone, saying what it is and what follows.
  std::vector<std::string> problems;
};

// Missing files are fine (first run); anything that is there must be a
// regular file (a link to one counts as one).
SettingsCheck CheckSettingsFiles(const std::string& ownFile, const std::vector<std::string>& sharedFiles);

}  // namespace editor
