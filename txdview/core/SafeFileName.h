#pragma once

#include <cstddef>
#include <string>

namespace txdview {

// Longest file-name component the usual Linux file systems take, in bytes.
inline constexpr size_t kMaxFileNameBytes = 255;

// Texture and mask names come from the file and become file names in the
// export folder. The result never holds a path separator or a control
// character, never starts with "-", is never "." or "..", and leaves
// reservedBytes of the 255-byte component for what follows it (a mark and
// an extension). A cut never splits a UTF-8 character. It is empty when
// nothing usable is left.
std::string SanitizeFileName(const std::string& name, size_t reservedBytes);

// The export file name (without folder): the sanitised name, cut so that
// mark and extension still fit, then mark and extension. A name that
// sanitises to nothing becomes "texture_<number>".
std::string ExportFileName(const std::string& name, size_t entryIndex, const std::string& mark,
                           const std::string& extension);

}  // namespace txdview
