#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "txdview/core/ByteSource.h"
#include "txdview/core/ExportFormat.h"
#include "txdview/core/TextureDecoder.h"
#include "txdview/core/TextureEntry.h"

namespace txdview {

struct ExportSettings {
  bool exportAlphas = true;    // also write alpha images
  bool overwriteFiles = true;  // replace existing files without asking
  bool exportFilter = true;    // unswizzle while decoding
  bool exportBrighten = true;  // brighten alphas
  ExportFormat format = ExportFormat::Bmp;
  std::string exportDir;  // destination folder, always ending in "/"
};

// Asked, when OverwriteFiles is off, for every target file that exists;
// false skips the texture.
using ConfirmOverwrite = std::function<bool(const std::string& path)>;

// A ticked texture the run could not decode or encode, and why.
struct SkippedTexture {
  size_t index = 0;  // in the listing
  std::string name;
  std::string reason;  // "depth 16 is not supported", or the decoder's or encoder's message
};

// A file written under another name than its texture's, because the run
// had already written a file of that name.
struct RenamedFile {
  size_t index = 0;     // in the listing
  std::string name;     // the texture's name
  std::string wanted;   // file names, without folder
  std::string written;  // wanted with "_2", "_3", ... before the extension
};

struct ExportResult {
  size_t exported = 0;  // textures, not files
  int64_t elapsedMs = 0;
  std::vector<SkippedTexture> skipped;
  std::vector<RenamedFile> renamed;
  std::string writeError;  // the error that ended the run early; empty when it ran to the end
};

// Decodes every entry whose checked flag is set and writes it to
// settings.exportDir. Names are sanitised (SafeFileName.h). A texture that
// cannot be decoded or encoded (unsupported depth, too large, a header that
// disagrees with the layout, no pixels, an image the format refuses) is
// skipped and reported in the result; the run goes on. A run never replaces
// a file it wrote itself: a second texture (or alpha image) of the same
// file name, compared without regard to ASCII case, is written with "_2",
// "_3", ... before the extension and reported in Renamed. A write error
// (EFCreateError) ends the run: WriteError says why, files already written
// stay and the counts say what was done until then.
ExportResult ExportTextures(ByteSource& source, const std::vector<TextureEntry>& entries,
                            const std::vector<uint8_t>& checked, const ExportSettings& settings,
                            const ConfirmOverwrite& confirmOverwrite, CurrentTexture& texture);

// File name of the dictionary without its last extension: "a.b.txd" gives
// "a.b", a name without a dot stays whole.
std::string SubDirName(const std::string& dictionaryPath);

// The absolute folder of the dictionary, in the same bytes as the path.
std::string DictionaryFolder(const std::string& dictionaryPath);

// Trims the typed folder and ends it with "/"; empty when nothing is left.
std::string NormalizeExportDir(const std::string& typedPath);

// "3 of 5 texture(s) exported within 0.25 seconds to /tmp/out/."
std::string ExportSummaryLine(size_t exported, size_t listed, int64_t elapsedMs, const std::string& exportDir,
                              const std::string& decimalSeparator = ".");

// " Skipped 2: 3. deep (depth 16 is not supported), ..." to follow the
// summary line; empty when nothing was skipped. Names at most a few.
std::string SkippedNote(const std::vector<SkippedTexture>& skipped);
// "texture 3 \"deep\" skipped: depth 16 is not supported", one per skip.
std::string SkippedLine(const SkippedTexture& skipped);
// "texture 2 \"a\" written as a_2.bmp: this run already wrote a file named a.bmp"
std::string RenamedLine(const RenamedFile& renamed);
// " Renamed 1: a_2.bmp." to follow the summary line; empty when nothing was
// renamed. Names at most a few.
std::string RenamedNote(const std::vector<RenamedFile>& renamed);

// Why a decoded texture cannot be exported in any format (it has no
// pixels), or nothing.
std::optional<std::string> NothingToExport(const CurrentTexture& texture);

// Export file name (without folder) of an entry, and of its alpha image.
std::string ColourFileName(const TextureEntry& entry, size_t index, ExportFormat format);
std::string AlphaFileName(const TextureEntry& entry, size_t index, ExportFormat format);

}  // namespace txdview
