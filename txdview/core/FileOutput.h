#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace txdview {

// Writes bytes to path. A file that exists is replaced through a temporary
// file and a rename, so a failed write never destroys the old content.
// Throws EFCreateError with the system's reason.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace txdview
