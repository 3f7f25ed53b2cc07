#include "editor/core/FileLabelText.h"

namespace editor {

std::string FileLabelText(const std::optional<sysdata::PeVersionInfo>& version, const std::string& typeName) {
  std::string description = version ? version->fileDescription : std::string();
  // A description that is empty or only blanks and tabs becomes the type name; with no version
  // info the text is typeName and two empty lines.
  if (description.find_first_not_of(" \t") == std::string::npos) description = typeName;
  const std::string versionLine = version ? sysdata::FormatPeVersion(*version) : std::string();
  const std::string copyright = version ? version->legalCopyright : std::string();
  return description + "\n" + versionLine + "\n" + copyright;
}

}  // namespace editor
