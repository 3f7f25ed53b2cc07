#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace txdview {

// The headless commands, for scripts and bulk conversion:
//   texpeek --list FILE...
//   texpeek --extract DIR [--format bmp|jpg|tga|png] [--no-alphas]
//           [--no-overwrite] [--no-filter] [--no-brighten] [--subdir] FILE...
// Returns the exit code (0 done, 1 a file failed, 2 bad arguments), or
// nothing when args (without the program name) ask for the viewer.
std::optional<int> RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

bool IsHeadlessCommand(const std::vector<std::string>& args);

}  // namespace txdview
