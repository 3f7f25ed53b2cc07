#include "txdview/core/CommandLine.h"

#include <filesystem>

#include "txdview/core/ByteSource.h"
#include "txdview/core/ExportRun.h"
#include "txdview/core/HeadlessCommand.h"
#include "txdview/core/TxdErrors.h"
#include "txdview/core/TxdParser.h"
#include "txdview/core/Utf8Text.h"

namespace txdview {

namespace {

// One line per problem, with the file name in front. Texts from the file
// (names) are shown the way the viewer shows them; the path is echoed as it
// was given.
void ReportError(std::ostream& err, const std::string& file, const std::string& message) {
  err << "texpeek: " << file << ": " << OneLine(ValidUtf8(message)) << "\n";
}

int ListFiles(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  int status = 0;
  for (const std::string& file : files) {
    try {
      FileSource source(file);
      const DictionaryListing listing = LoadDictionary(source);
      for (const TextureEntry& entry : listing.entries) out << ValidUtf8(entry.listLine) << "\n";
      if (listing.count == 0 && listing.error.empty()) {
        out << ValidUtf8(EmptyDictionaryStatus(std::filesystem::path(file).filename().string())) << "\n";
      }
      // Textures that could never be decoded are named now, in the listing's words.
      for (size_t i = 0; i < listing.entries.size(); ++i) {
        const TextureEntry& entry = listing.entries[i];
        const auto problem = TextureProblem(source, entry);
        if (!problem) continue;
        ReportError(err, file, TextureErrorLine(i, listing.count, DisplayName(entry), *problem));
        status = 1;
      }
      if (!listing.error.empty()) {
        ReportError(err, file, listing.errorLine);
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
bool ExtractFile(const std::string& file, ExportSettings settings, bool subdir, std::ostream& out, std::ostream& err) {
  try {
    FileSource source(file);
    const DictionaryListing listing = LoadDictionary(source);
    if (!listing.error.empty()) {
      ReportError(err, file, listing.errorLine);
      if (listing.entries.empty()) return false;  // no folder for a file that gives nothing
    }
    if (subdir) settings.exportDir += SubDirName(file) + "/";
    std::error_code ec;
    std::filesystem::create_directories(settings.exportDir, ec);
    if (ec || !std::filesystem::is_directory(settings.exportDir)) {
      ReportError(
          err, file,
          "Directory cannot be created! (" + settings.exportDir + (ec ? ": " + ec.message() : std::string()) + ")");
      return false;
    }
    const std::vector<uint8_t> checked(listing.entries.size(), 1);
    const auto skip = [&](const std::string& path) {
      err << "texpeek: " << file << ": skipped, " << path << " already exists\n";
      return false;
    };
    CurrentTexture texture;
    const ExportResult result = ExportTextures(source, listing.entries, checked, settings, skip, texture);
    for (const SkippedTexture& skipped : result.skipped) ReportError(err, file, SkippedLine(skipped));
    for (const RenamedFile& renamed : result.renamed) ReportError(err, file, RenamedLine(renamed));
    // What was done is said even when a write error ended the dictionary early.
    out << ExportSummaryLine(result.exported, listing.entries.size(), result.elapsedMs, settings.exportDir) << "\n";
    if (!result.writeError.empty()) ReportError(err, file, result.writeError);
    return listing.error.empty() && result.skipped.empty() && result.writeError.empty();
  } catch (const std::exception& e) {
    ReportError(err, file, e.what());
    return false;
  }
}

}  // namespace

std::optional<int> RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const HeadlessCommand command = ParseHeadlessCommand(args);
  switch (command.what) {
    case HeadlessCommand::Kind::Viewer: return std::nullopt;
    case HeadlessCommand::Kind::Help: out << HeadlessUsage(); return 0;
    case HeadlessCommand::Kind::BadArguments: err << command.error; return 2;
    case HeadlessCommand::Kind::List: return ListFiles(command.files, out, err);
    case HeadlessCommand::Kind::Extract: {
      bool ok = true;
      for (const std::string& file : command.files) {
        ok = ExtractFile(file, command.settings, command.subDir, out, err) && ok;
      }
      return ok ? 0 : 1;
    }
  }
  return 2;
}

}  // namespace txdview
