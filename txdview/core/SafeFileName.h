#pragma once

#include <cstddef>
#include <string>

namespace txdview {

// Texture and mask names come from the file and become file names in the
// export folder. The result never holds a path separator or a control
// character, never starts with "-", is never "." or "..", and with the
// extension fits a file-name component (255 bytes). It is empty when
// nothing usable is left.
std::string SanitizeFileName(const std::string& name, size_t extensionLength);

// The export file name (without folder) of a texture name: sanitised, or
// "texture_<number>" plus suffix when the name sanitises to nothing.
std::string ExportFileName(const std::string& name, size_t entryIndex, const std::string& fallbackSuffix,
                           const std::string& extension);

}  // namespace txdview
