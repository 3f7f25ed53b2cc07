/*
 * Turns the command-line arguments into a HeadlessCommand without touching any file.
 * ParseHeadlessCommand treats the arguments as the viewer's unless one starts with "--". It then
 * requires --help, --list or --extract first, handles the first two itself and passes --extract to
 * ParseExtract. ParseExtract takes the destination folder next and then options and dictionary
 * names in any order. Every refusal goes through Bad or BadOption, which set BadArguments and the
 * text for stderr.
 */
#include "txdview/core/HeadlessCommand.h"

#include <algorithm>

namespace txdview {

namespace {

// Used only to tell the user that an extract option came before --extract.
bool IsExtractOption(const std::string& arg) {
  return arg == "--format" || arg == "--no-alphas" || arg == "--no-overwrite" || arg == "--no-filter" ||
         arg == "--no-brighten" || arg == "--subdir";
}

bool IsCommand(const std::string& arg) { return arg == "--list" || arg == "--extract" || arg == "--help"; }

HeadlessCommand Bad(std::string error) {
  HeadlessCommand command;
  command.what = HeadlessCommand::Kind::BadArguments;
  command.error = std::move(error);
  return command;
}

// Only a "--" prefix marks an option; "-x" or "-" is taken as a file name.
bool IsOption(const std::string& arg) { return arg.rfind("--", 0) == 0; }

HeadlessCommand BadOption(const std::string& message) { return Bad("texpeek: " + message + "\n" + HeadlessUsage()); }

HeadlessCommand ParseExtract(const std::vector<std::string>& args) {
  if (args.size() < 2) return Bad(HeadlessUsage());
  if (IsOption(args[1])) return BadOption("--extract takes the destination folder first, not " + args[1]);
  HeadlessCommand command;
  command.what = HeadlessCommand::Kind::Extract;
  command.settings.exportDir = NormalizeExportDir(args[1]);
  // A folder that TrimControls leaves empty is refused, since NormalizeExportDir then returns "".
  if (command.settings.exportDir.empty()) return Bad("texpeek: the destination folder is empty\n");
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--format") {
      // A trailing --format, or an unknown name, gives nullopt and an error; otherwise ++i
      // consumes the name, so "--format png a.txd" leaves only a.txd as a file.
      const auto format = i + 1 < args.size() ? FormatFromName(args[i + 1]) : std::nullopt;
      if (!format) return Bad("texpeek: --format takes bmp, jpg, tga or png\n");
      command.settings.format = *format;
      ++i;
    } else if (a == "--no-alphas") {
      command.settings.exportAlphas = false;
    } else if (a == "--no-overwrite") {
      command.settings.overwriteFiles = false;
    } else if (a == "--no-filter") {
      command.settings.exportFilter = false;
    } else if (a == "--no-brighten") {
      command.settings.exportBrighten = false;
    } else if (a == "--subdir") {
      command.subDir = true;
    } else if (IsCommand(a)) {
      return BadOption(a + " must come first");
    } else if (IsOption(a)) {
      return BadOption("unknown option " + a);
    } else {
      // Any other argument is a dictionary, wherever it stands among the options.
      command.files.push_back(a);
    }
  }
  if (command.files.empty()) return Bad(std::string("texpeek: no dictionary given\n") + HeadlessUsage());
  return command;
}

}  // namespace

const char* HeadlessUsage() {
  return "usage: texpeek [FILE]\n"
         "       texpeek --list FILE...\n"
         "       texpeek --extract DIR [--format bmp|jpg|tga|png] [--no-alphas] [--no-overwrite]\n"
         "                             [--no-filter] [--no-brighten] [--subdir] FILE...\n";
}

bool IsHeadlessCommand(const std::vector<std::string>& args) { return std::any_of(args.begin(), args.end(), IsOption); }

HeadlessCommand ParseHeadlessCommand(const std::vector<std::string>& args) {
  HeadlessCommand command;
  // Plain names only: the default Viewer kind is returned with files left empty. Empty args land
  // here too, so args[0] below always exists.
  if (!IsHeadlessCommand(args)) return command;
  if (!IsCommand(args[0])) {
    // An option anywhere means the command line, and the command comes first.
    const auto named = std::find_if(args.begin(), args.end(), IsCommand);
    if (named != args.end()) return BadOption(*named + " must come first");
    // IsHeadlessCommand was true, so some option exists and this iterator is never end().
    const auto option = std::find_if(args.begin(), args.end(), IsOption);
    return BadOption(IsExtractOption(*option) ? *option + " belongs after --extract DIR" : "unknown option " + *option);
  }
  if (args[0] == "--help") {
    command.what = HeadlessCommand::Kind::Help;
    return command;
  }
  if (args[0] == "--list") {
    // "--list" with nothing after it is refused with the usage.
    if (args.size() < 2) return Bad(HeadlessUsage());
    for (size_t i = 1; i < args.size(); ++i) {
      if (IsCommand(args[i])) return BadOption(args[i] + " must come first");
      if (IsOption(args[i])) return BadOption("--list takes no option " + args[i]);
    }
    command.what = HeadlessCommand::Kind::List;
    command.files.assign(args.begin() + 1, args.end());
    return command;
  }
  // args[0] is a command that is neither --help nor --list, so only --extract is left.
  return ParseExtract(args);
}

}  // namespace txdview
