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
// Returns the exit code, or nothing when args (without the program name) ask
// for the viewer (plain file names only; any "--" argument means these
// commands). Every problem is one line on stderr.
//   0  every dictionary listed, every texture exported (files kept by
//      --no-overwrite, and files written under a "_2" name because the run
//      had already written one of that name, do not count as failures)
//   1  something fell short: a file could not be read, its listing ended
//      with an error, a texture cannot be decoded (data past the end of the
//      file, a header that fits no layout), a texture was skipped
//      (unsupported depth, no pixels, ...) or a file could not be written;
//      whatever could be listed or exported still was
//   2  bad, unknown or misplaced arguments
std::optional<int> RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace txdview
