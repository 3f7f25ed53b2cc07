#include "txdview/core/ExportRun.h"

#include <chrono>
#include <filesystem>

#include "txdview/core/BmpWriter.h"
#include "txdview/core/FileOutput.h"
#include "txdview/core/IndexedImage.h"
#include "txdview/core/JpegWriter.h"
#include "txdview/core/PngWriter.h"
#include "txdview/core/SafeFileName.h"
#include "txdview/core/SecondsFormat.h"
#include "txdview/core/TgaWriter.h"
#include "txdview/core/TxdParser.h"

namespace txdview {

namespace {

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// Writes the texture in the chosen format; the alpha image only for the
// 8-bit formats, whose pixels cannot carry it.
void WriteTexture(const CurrentTexture& texture, const ExportSettings& s, bool withAlpha, const std::string& colourPath,
                  const std::string& alphaPath) {
  switch (s.Format) {
    case ExportFormat::Bmp:
    case ExportFormat::Jpeg: {
      const auto encode = s.Format == ExportFormat::Bmp ? EncodeBmp : EncodeJpeg;
      WriteFileBytes(colourPath, encode(MakeIndexedImage(texture, false, s.ExportBrighten)));
      if (withAlpha) WriteFileBytes(alphaPath, encode(MakeIndexedImage(texture, true, s.ExportBrighten)));
      break;
    }
    case ExportFormat::Tga:
      WriteFileBytes(colourPath, EncodeTga(texture, s.ExportBrighten));
      break;
    case ExportFormat::Png:
      WriteFileBytes(colourPath, EncodePng(texture, s.ExportBrighten));
      break;
  }
}

}  // namespace

std::string ColourFileName(const TextureEntry& entry, size_t index, ExportFormat format) {
  return ExportFileName(entry.Name, index, "", FormatExtension(format));
}

std::string AlphaFileName(const TextureEntry& entry, size_t index, ExportFormat format) {
  return ExportFileName(entry.AlphaName, index, "_alpha", FormatExtension(format));
}

ExportResult ExportTextures(ByteSource& source, const std::vector<TextureEntry>& entries,
                            const std::vector<uint8_t>& checked, const ExportSettings& settings,
                            const ConfirmOverwrite& confirmOverwrite, CurrentTexture& texture) {
  const auto start = std::chrono::steady_clock::now();
  ExportResult result;
  for (size_t i = 0; i < entries.size() && i < checked.size(); ++i) {
    if (!checked[i]) continue;
    const TextureEntry& entry = entries[i];
    DecodeTexture(source, entry, settings.ExportFilter, texture);

    const bool withAlpha = settings.ExportAlphas && !entry.AlphaName.empty();
    const std::string colourPath = settings.ExportDir + ColourFileName(entry, i, settings.Format);
    const std::string alphaPath = settings.ExportDir + AlphaFileName(entry, i, settings.Format);
    if (!settings.OverwriteFiles) {
      // The alpha file is asked about even for 32-bit formats, which write none.
      if (Exists(colourPath) && !confirmOverwrite(colourPath)) continue;
      if (withAlpha && Exists(alphaPath) && !confirmOverwrite(alphaPath)) continue;
    }
    WriteTexture(texture, settings, withAlpha && WritesAlphaFile(settings.Format), colourPath, alphaPath);
    ++result.Exported;
  }
  result.ElapsedMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  return result;
}

std::string SubDirName(const std::string& dictionaryPath) {
  const std::string fileName = std::filesystem::path(dictionaryPath).filename().string();
  const size_t dot = fileName.find('.');
  return dot == std::string::npos ? std::string() : fileName.substr(0, dot);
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
