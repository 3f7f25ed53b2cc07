#pragma once

#include <optional>
#include <string>

#include "sysdata/core/PeVersionReader.h"

namespace editor {

// The file panel's three lines: the file description (the desktop's type
// name when the version resource gives none), the version line, and the
// copyright; joined with line breaks.
std::string FileLabelText(const std::optional<sysdata::PeVersionInfo>& version, const std::string& typeName);

}  // namespace editor
