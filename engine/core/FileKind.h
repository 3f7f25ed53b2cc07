#pragma once

#include <string>

namespace engine {

// What a file of this st_mode is, for messages: "a folder", "a FIFO", "a
// character device", ...
std::string FileKindText(unsigned mode);

}  // namespace engine
