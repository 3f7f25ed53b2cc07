#pragma once

#include <string>
#include <vector>

#include "txdview/core/ExportRun.h"

namespace txdview {

// What the command line asks for, read without touching any file.
struct HeadlessCommand {
  enum class Kind { Viewer, Help, List, Extract, BadArguments };
  Kind what = Kind::Viewer;
  std::vector<std::string> files;  // dictionaries to list or extract, as given
  ExportSettings settings;         // --extract: destination and options
  bool subDir = false;             // --extract --subdir
  std::string error;               // BadArguments: the text for stderr, usage included where it helps
};

// The usage text of the headless commands.
const char* HeadlessUsage();

// True when args (without the program name) are meant for the command
// line: any of them starts with "--".
bool IsHeadlessCommand(const std::vector<std::string>& args);

// Reads args (without the program name). Plain names without any "--"
// argument are the viewer's files. Otherwise the command (--list,
// --extract or --help) must come first and its options after it; anything
// else is BadArguments with the usage.
HeadlessCommand ParseHeadlessCommand(const std::vector<std::string>& args);

}  // namespace txdview
