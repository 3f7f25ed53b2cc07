#include "txdview/core/HeadlessCommand.h"

namespace txdview {

namespace {

HeadlessCommand Bad(std::string error) {
  HeadlessCommand command;
  command.What = HeadlessCommand::Kind::BadArguments;
  command.Error = std::move(error);
  return command;
}

HeadlessCommand ParseExtract(const std::vector<std::string>& args) {
  if (args.size() < 2) return Bad(HeadlessUsage());
  HeadlessCommand command;
  command.What = HeadlessCommand::Kind::Extract;
  command.Settings.ExportDir = NormalizeExportDir(args[1]);
  if (command.Settings.ExportDir.empty()) return Bad("texpeek: the destination folder is empty\n");
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--format") {
      const auto format = i + 1 < args.size() ? FormatFromName(args[i + 1]) : std::nullopt;
      if (!format) return Bad("texpeek: --format takes bmp, jpg, tga or png\n");
      command.Settings.Format = *format;
      ++i;
    } else if (a == "--no-alphas") {
      command.Settings.ExportAlphas = false;
    } else if (a == "--no-overwrite") {
      command.Settings.OverwriteFiles = false;
    } else if (a == "--no-filter") {
      command.Settings.ExportFilter = false;
    } else if (a == "--no-brighten") {
      command.Settings.ExportBrighten = false;
    } else if (a == "--subdir") {
      command.SubDir = true;
    } else if (a.rfind("--", 0) == 0) {
      return Bad("texpeek: unknown option " + a + "\n" + HeadlessUsage());
    } else {
      command.Files.push_back(a);
    }
  }
  if (command.Files.empty()) return Bad(std::string("texpeek: no dictionary given\n") + HeadlessUsage());
  return command;
}

}  // namespace

const char* HeadlessUsage() {
  return "usage: texpeek [FILE]\n"
         "       texpeek --list FILE...\n"
         "       texpeek --extract DIR [--format bmp|jpg|tga|png] [--no-alphas] [--no-overwrite]\n"
         "                             [--no-filter] [--no-brighten] [--subdir] FILE...\n";
}

bool IsHeadlessCommand(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "--list" || args[0] == "--extract" || args[0] == "--help");
}

HeadlessCommand ParseHeadlessCommand(const std::vector<std::string>& args) {
  HeadlessCommand command;
  if (!IsHeadlessCommand(args)) return command;
  if (args[0] == "--help") {
    command.What = HeadlessCommand::Kind::Help;
    return command;
  }
  if (args[0] == "--list") {
    if (args.size() < 2) return Bad(HeadlessUsage());
    command.What = HeadlessCommand::Kind::List;
    command.Files.assign(args.begin() + 1, args.end());
    return command;
  }
  return ParseExtract(args);
}

}  // namespace txdview
