#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

// The whole content of a file, for Insert File and Append File. Raises the
// engine's file errors ("Cannot open …") and refuses files too large for a document.
std::vector<uint8_t> ReadFileBytes(const std::string& path);

}  // namespace editor
