#pragma once

#include <string>

namespace sysdata {

// The folder a dump file goes to: preferred when files can be made in it,
// else fallback (usually the user's documents folder). usedFallback tells
// which, so that the user can be told where the file went.
std::string ChooseDumpFolder(const std::string& preferred, const std::string& fallback, bool& usedFallback);

}  // namespace sysdata
