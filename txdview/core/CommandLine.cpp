#include "txdview/core/CommandLine.h"

#include <filesystem>

#include "txdview/core/ByteSource.h"
#include "txdview/core/ExportRun.h"
#include "txdview/core/TxdErrors.h"
#include "txdview/core/TxdParser.h"
#include "txdview/core/Utf8Text.h"

namespace txdview {

namespace {

constexpr const char* kUsage =
    "usage: texpeek [FILE]\n"
    "       texpeek --list FILE...\n"
    "       texpeek --extract DIR [--format bmp|jpg|tga|png] [--no-alphas] [--no-overwrite]\n"
    "                             [--no-filter] [--no-brighten] [--subdir] FILE...\n";

// Listing errors are written for a message box; on a terminal each of their
// lines gets the file name in front. Texts from the file (names) are shown
// the way the viewer shows them; the path is echoed as it was given.
void ReportError(std::ostream& err, const std::string& file, const std::string& message) {
  std::string text = ValidUtf8(message);
  size_t pos = 0;
  while ((pos = text.find("\n\n", pos)) != std::string::npos) text.erase(pos, 1);
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty()) err << "texpeek: " << file << ": " << line << "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

int ListFiles(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  int status = 0;
  for (const std::string& file : files) {
    try {
      FileSource source(file);
      const DictionaryListing listing = LoadDictionary(source);
      for (const TextureEntry& entry : listing.Entries) out << ValidUtf8(entry.ListLine) << "\n";
      if (listing.Count == 0 && listing.Error.empty()) {
        out << ValidUtf8(EmptyDictionaryStatus(std::filesystem::path(file).filename().string())) << "\n";
      }
      if (!listing.Error.empty()) {
        ReportError(err, file, listing.Error);
        status = 1;
      }
    } catch (const std::exception& e) {
      ReportError(err, file, e.what());
      status = 1;
    }
  }
  return status;
}

// Exports what can be had from one dictionary: the textures listed before a
// listing error, and every texture but those that cannot be decoded. True
// when nothing fell short.
bool ExtractFile(const std::string& file, ExportSettings settings, bool subdir, std::ostream& out,
                 std::ostream& err) {
  try {
    FileSource source(file);
    const DictionaryListing listing = LoadDictionary(source);
    if (!listing.Error.empty()) {
      ReportError(err, file, listing.Error);
      if (listing.Entries.empty()) return false;  // no folder for a file that gives nothing
    }
    if (subdir) settings.ExportDir += SubDirName(file) + "/";
    std::error_code ec;
    std::filesystem::create_directories(settings.ExportDir, ec);
    if (ec || !std::filesystem::is_directory(settings.ExportDir)) {
      ReportError(err, file, "Directory cannot be created! (" + settings.ExportDir +
                                 (ec ? ": " + ec.message() : std::string()) + ")");
      return false;
    }
    const std::vector<uint8_t> checked(listing.Entries.size(), 1);
    const auto skip = [&](const std::string& path) {
      err << "texpeek: " << file << ": skipped, " << path << " already exists\n";
      return false;
    };
    CurrentTexture texture;
    const ExportResult result = ExportTextures(source, listing.Entries, checked, settings, skip, texture);
    for (const SkippedTexture& skipped : result.Skipped) ReportError(err, file, SkippedLine(skipped));
    out << ExportSummaryLine(result.Exported, listing.Entries.size(), result.ElapsedMs, settings.ExportDir) << "\n";
    return listing.Error.empty() && result.Skipped.empty();
  } catch (const std::exception& e) {
    ReportError(err, file, e.what());
    return false;
  }
}

int Extract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 2) {
    err << kUsage;
    return 2;
  }
  ExportSettings settings;
  settings.ExportDir = NormalizeExportDir(args[1]);
  if (settings.ExportDir.empty()) {
    err << "texpeek: the destination folder is empty\n";
    return 2;
  }
  bool subdir = false;
  std::vector<std::string> files;
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--format") {
      const auto format = i + 1 < args.size() ? FormatFromName(args[i + 1]) : std::nullopt;
      if (!format) {
        err << "texpeek: --format takes bmp, jpg, tga or png\n";
        return 2;
      }
      settings.Format = *format;
      ++i;
    } else if (a == "--no-alphas") {
      settings.ExportAlphas = false;
    } else if (a == "--no-overwrite") {
      settings.OverwriteFiles = false;
    } else if (a == "--no-filter") {
      settings.ExportFilter = false;
    } else if (a == "--no-brighten") {
      settings.ExportBrighten = false;
    } else if (a == "--subdir") {
      subdir = true;
    } else if (a.rfind("--", 0) == 0) {
      err << "texpeek: unknown option " << a << "\n" << kUsage;
      return 2;
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) {
    err << "texpeek: no dictionary given\n" << kUsage;
    return 2;
  }
  bool ok = true;
  for (const std::string& file : files) ok = ExtractFile(file, settings, subdir, out, err) && ok;
  return ok ? 0 : 1;
}

}  // namespace

bool IsHeadlessCommand(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "--list" || args[0] == "--extract" || args[0] == "--help");
}

std::optional<int> RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!IsHeadlessCommand(args)) return std::nullopt;
  if (args[0] == "--help") {
    out << kUsage;
    return 0;
  }
  if (args[0] == "--list") {
    if (args.size() < 2) {
      err << kUsage;
      return 2;
    }
    return ListFiles(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
  }
  return Extract(args, out, err);
}

}  // namespace txdview
