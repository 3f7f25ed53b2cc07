#include "txdview/core/ExportRun.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <set>

#include "txdview/core/BmpWriter.h"
#include "txdview/core/FileOutput.h"
#include "txdview/core/IndexedImage.h"
#include "txdview/core/JpegWriter.h"
#include "txdview/core/PngWriter.h"
#include "txdview/core/SafeFileName.h"
#include "txdview/core/SecondsFormat.h"
#include "txdview/core/ShownImage.h"
#include "txdview/core/TgaWriter.h"
#include "txdview/core/TxdErrors.h"
#include "txdview/core/TxdParser.h"
#include "txdview/core/Utf8Text.h"

namespace txdview {

namespace {

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

struct EncodedTexture {
  std::vector<uint8_t> colour;
  std::vector<uint8_t> alpha;  // empty when no alpha file is written
};

// Encodes the texture in the chosen format; the alpha image only for the
// 8-bit formats, whose pixels cannot carry it. Everything is encoded before
// anything is written, so a refused image leaves no half-exported texture.
EncodedTexture EncodeTexture(const CurrentTexture& texture, const ExportSettings& s, bool withAlpha) {
  EncodedTexture encoded;
  switch (s.format) {
    case ExportFormat::Bmp:
    case ExportFormat::Jpeg: {
      const auto encode = [&s](const ShownImage& image) {
        return s.format == ExportFormat::Bmp ? EncodeBmp(image) : EncodeJpeg(image);
      };
      encoded.colour = encode(MakeShownImage(texture, false, s.exportBrighten));
      if (withAlpha) encoded.alpha = encode(MakeShownImage(texture, true, s.exportBrighten));
      break;
    }
    case ExportFormat::Tga: encoded.colour = EncodeTga(texture, s.exportBrighten); break;
    case ExportFormat::Png: encoded.colour = EncodePng(texture, s.exportBrighten); break;
  }
  return encoded;
}

// The form of a file name that the clash check compares: file systems that
// ignore case would make "Wheel.bmp" replace "wheel.bmp".
std::string FoldFileName(const std::string& fileName) {
  std::string folded = fileName;
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// The names of the files one run writes, so that none replaces another.
class RunFileNames {
 public:
  // fileName, or when the run wrote a file of that name (or it is besides),
  // the first of "_2", "_3", ... before the extension that is free; the stem
  // is cut to keep the name within 255 bytes.
  std::string Free(const std::string& fileName, const std::string& extension, const std::string& besides = {}) {
    const std::string folded = FoldFileName(fileName);
    const std::string foldedBesides = FoldFileName(besides);
    const auto taken = [&](const std::string& f) { return f == foldedBesides || written_.count(f) > 0; };
    if (!taken(folded)) return fileName;
    const bool hasExtension = fileName.size() >= extension.size() &&
                              fileName.compare(fileName.size() - extension.size(), extension.size(), extension) == 0;
    const std::string stem = hasExtension ? fileName.substr(0, fileName.size() - extension.size()) : fileName;
    const std::string ending = hasExtension ? extension : std::string();
    // Many textures of one name must not cost a search from 2 each time.
    size_t& number = next_.try_emplace(folded, 2).first->second;
    for (;; ++number) {
      const std::string suffix = "_" + std::to_string(number) + ending;
      const size_t room = kMaxFileNameBytes > suffix.size() ? kMaxFileNameBytes - suffix.size() : 0;
      const std::string candidate = stem.substr(0, Utf8CutPoint(stem, room)) + suffix;
      if (!taken(FoldFileName(candidate))) return candidate;
    }
  }
  void Written(const std::string& fileName) { written_.insert(FoldFileName(fileName)); }

 private:
  std::set<std::string> written_;
  std::map<std::string, size_t> next_;  // folded name asked for: the number to try first
};

std::string SkipReason(const std::exception& e) {
  if (const auto* depth = dynamic_cast<const EUnknownDepth*>(&e)) {
    return "depth " + std::to_string(depth->Depth()) + " is not supported";
  }
  return e.what();
}

}  // namespace

std::string ColourFileName(const TextureEntry& entry, size_t index, ExportFormat format) {
  return ExportFileName(entry.name, index, "", FormatExtension(format));
}

// The alpha file must never take the colour file's name: cutting a long name
// to fit would otherwise drop the "_alpha" that tells them apart.
std::string AlphaFileName(const TextureEntry& entry, size_t index, ExportFormat format) {
  constexpr const char* kAlphaMark = "_alpha";
  const std::string extension = FormatExtension(format);
  const std::string colour = ColourFileName(entry, index, format);
  std::string alpha;
  if (entry.mask.empty()) {
    alpha = ExportFileName(entry.name, index, kAlphaMark, extension);  // the name is cut, not the mark
  } else {
    const std::string mask = SanitizeFileName(entry.alphaName, extension.size());
    alpha = mask.empty() || mask + extension == colour ? ExportFileName(entry.alphaName, index, kAlphaMark, extension)
                                                       : mask + extension;
  }
  // A name whose cut ends in "_alpha" can still meet the colour file.
  if (alpha == colour) alpha = "texture_" + std::to_string(index + 1) + kAlphaMark + extension;
  return alpha;
}

ExportResult ExportTextures(ByteSource& source, const std::vector<TextureEntry>& entries,
                            const std::vector<uint8_t>& checked, const ExportSettings& settings,
                            const ConfirmOverwrite& confirmOverwrite, CurrentTexture& texture) {
  const auto start = std::chrono::steady_clock::now();
  ExportResult result;
  const std::string extension = FormatExtension(settings.format);
  RunFileNames names;
  for (size_t i = 0; i < entries.size() && i < checked.size(); ++i) {
    if (!checked[i]) continue;
    const TextureEntry& entry = entries[i];
    const bool withAlpha = settings.exportAlphas && !entry.alphaName.empty();
    // One texture the run cannot handle must not cost the user the others.
    // Only the decode may fail before the questions; an encoder refusal is
    // known only afterwards.
    try {
      DecodeTexture(source, entry, settings.exportFilter, texture);
    } catch (const ETextureError& e) {
      result.skipped.push_back({i, entry.name, SkipReason(e)});
      continue;
    }
    if (const auto reason = NothingToExport(texture)) {
      result.skipped.push_back({i, entry.name, *reason});
      continue;
    }

    const std::string colourWanted = ColourFileName(entry, i, settings.format);
    const std::string colourName = names.Free(colourWanted, extension);
    const std::string alphaWanted = AlphaFileName(entry, i, settings.format);
    const std::string alphaName = names.Free(alphaWanted, extension, colourName);
    const std::string colourPath = settings.exportDir + colourName;
    const std::string alphaPath = settings.exportDir + alphaName;
    if (!settings.overwriteFiles) {
      // The alpha file is asked about even for 32-bit formats, which write none.
      if (Exists(colourPath) && !confirmOverwrite(colourPath)) continue;
      if (withAlpha && Exists(alphaPath) && !confirmOverwrite(alphaPath)) continue;
    }
    EncodedTexture encoded;
    try {
      encoded = EncodeTexture(texture, settings, withAlpha && WritesAlphaFile(settings.format));
    } catch (const ETextureError& e) {
      result.skipped.push_back({i, entry.name, SkipReason(e)});
      continue;
    }
    try {
      WriteFileBytes(colourPath, encoded.colour);
      names.Written(colourName);
      if (colourName != colourWanted) result.renamed.push_back({i, entry.name, colourWanted, colourName});
      if (!encoded.alpha.empty()) {
        WriteFileBytes(alphaPath, encoded.alpha);
        names.Written(alphaName);
        if (alphaName != alphaWanted) result.renamed.push_back({i, entry.name, alphaWanted, alphaName});
      }
    } catch (const EFCreateError& e) {
      result.writeError = e.what();
      break;
    }
    ++result.exported;
  }
  result.elapsedMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  return result;
}

std::optional<std::string> NothingToExport(const CurrentTexture& texture) {
  if (texture.width != 0 && texture.height != 0) return std::nullopt;
  return "Texture size " + std::to_string(texture.width) + " x " + std::to_string(texture.height) +
         " has no pixels to export";
}

std::string SkippedLine(const SkippedTexture& skipped) {
  return "texture " + std::to_string(skipped.index + 1) + " \"" + skipped.name + "\" skipped: " + skipped.reason;
}

std::string RenamedLine(const RenamedFile& renamed) {
  return "texture " + std::to_string(renamed.index + 1) + " \"" + renamed.name + "\" written as " + renamed.written +
         ": this run already wrote a file named " + renamed.wanted;
}

std::string RenamedNote(const std::vector<RenamedFile>& renamed) {
  constexpr size_t kNamed = 3;
  if (renamed.empty()) return {};
  std::string note = " Renamed " + std::to_string(renamed.size()) + ": ";
  for (size_t i = 0; i < renamed.size() && i < kNamed; ++i) {
    if (i > 0) note += ", ";
    note += renamed[i].written;
  }
  if (renamed.size() > kNamed) note += " and " + std::to_string(renamed.size() - kNamed) + " more";
  return note + ".";
}

std::string SkippedNote(const std::vector<SkippedTexture>& skipped) {
  constexpr size_t kNamed = 3;  // the status line has room for a few
  if (skipped.empty()) return {};
  std::string note = " Skipped " + std::to_string(skipped.size()) + ": ";
  for (size_t i = 0; i < skipped.size() && i < kNamed; ++i) {
    if (i > 0) note += ", ";
    note += std::to_string(skipped[i].index + 1) + ". " + skipped[i].name + " (" + skipped[i].reason + ")";
  }
  if (skipped.size() > kNamed) note += " and " + std::to_string(skipped.size() - kNamed) + " more";
  return note + ".";
}

std::string SubDirName(const std::string& dictionaryPath) {
  // Dumps of archives are named like "MODELS_(to)GTA3.IMG_x.txd": everything
  // up to the last dot tells them apart.
  return std::filesystem::path(dictionaryPath).filename().stem().string();
}

std::string DictionaryFolder(const std::string& dictionaryPath) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(dictionaryPath, ec);
  return (ec ? std::filesystem::path(dictionaryPath) : absolute).parent_path().string();
}

std::string NormalizeExportDir(const std::string& typedPath) {
  std::string dir = TrimControls(typedPath);
  if (dir.empty()) return dir;
  if (dir.back() != '/') dir.push_back('/');
  return dir;
}

std::string ExportSummaryLine(size_t exported, size_t listed, int64_t elapsedMs, const std::string& exportDir,
                              const std::string& decimalSeparator) {
  return std::to_string(exported) + " of " + std::to_string(listed) + " texture(s) exported within " +
         FormatSeconds(elapsedMs, decimalSeparator) + " seconds to " + exportDir + ".";
}

}  // namespace txdview
