#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "txdview/core/ByteSource.h"
#include "txdview/core/ExportFormat.h"
#include "txdview/core/TextureDecoder.h"
#include "txdview/core/TextureEntry.h"

namespace txdview {

struct ExportSettings {
  bool ExportAlphas = true;    // also write alpha images
  bool OverwriteFiles = true;  // replace existing files without asking
  bool ExportFilter = true;    // unswizzle while decoding
  bool ExportBrighten = true;  // brighten alphas
  ExportFormat Format = ExportFormat::Bmp;
  std::string ExportDir;  // destination folder, always ending in "/"
};

// Asked, when OverwriteFiles is off, for every target file that exists;
// false skips the texture.
using ConfirmOverwrite = std::function<bool(const std::string& path)>;

// A ticked texture the run could not decode or encode, and why.
struct SkippedTexture {
  size_t Index = 0;  // in the listing
  std::string Name;
  std::string Reason;  // "depth 16 is not supported", or the decoder's or encoder's message
};

struct ExportResult {
  size_t Exported = 0;  // textures, not files
  int64_t ElapsedMs = 0;
  std::vector<SkippedTexture> Skipped;
};

// Decodes every entry whose checked flag is set and writes it to
// settings.ExportDir. Names are sanitised (SafeFileName.h). A texture that
// cannot be decoded or encoded (unsupported depth, too large, an image the
// format refuses) is skipped and reported in the result; the run goes on.
// A write error ends the run with the exception; files already written stay.
ExportResult ExportTextures(ByteSource& source, const std::vector<TextureEntry>& entries,
                            const std::vector<uint8_t>& checked, const ExportSettings& settings,
                            const ConfirmOverwrite& confirmOverwrite, CurrentTexture& texture);

// File name of the dictionary up to its first "." (empty without a dot).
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

// Export file name (without folder) of an entry, and of its alpha image.
std::string ColourFileName(const TextureEntry& entry, size_t index, ExportFormat format);
std::string AlphaFileName(const TextureEntry& entry, size_t index, ExportFormat format);

}  // namespace txdview
