/*
 * Checks the settings files before they are read, choosing which of them can be used and writing
 * one message per file left alone. A non-regular own file decides the result alone, and the shared
 * files are then not checked. Any non-regular shared file switches the source to the own file
 * only.
 */
#include "editor/core/SettingsSource.h"

#include "engine/core/OutsideFile.h"

namespace editor {

SettingsCheck CheckSettingsFiles(const std::string& ownFile, const std::vector<std::string>& sharedFiles) {
  SettingsCheck check;
  const std::string ownKind = engine::NonRegularFileKind(ownFile);
  if (!ownKind.empty()) {
    check.source = SettingsSource::Defaults;
    check.problems.push_back("the settings file " + ownFile + " is " + ownKind +
                             ", not a regular file; starting with the default settings, which are not stored");
    return check;
  }
  for (const std::string& shared : sharedFiles) {
    const std::string kind = engine::NonRegularFileKind(shared);
    if (kind.empty()) continue;
    check.source = SettingsSource::OwnFileOnly;
    check.problems.push_back("the shared settings file " + shared + " is " + kind + ", not a regular file; it is not read");
  }
  return check;
}

}  // namespace editor
