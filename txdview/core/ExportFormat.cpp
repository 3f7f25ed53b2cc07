/*
 * Maps each export format to its extension, its dialog caption and whether it needs a separate
 * alpha image, and turns a short lowercase name back into a format.
 */
#include "txdview/core/ExportFormat.h"

namespace txdview {

const char* FormatExtension(ExportFormat format) {
  switch (format) {
    case ExportFormat::Bmp: return ".bmp";
    case ExportFormat::Jpeg: return ".jpg";
    case ExportFormat::Tga: return ".tga";
    case ExportFormat::Png: return ".png";
  }
  // Reached only by a value outside the four enumerators.
  return ".bmp";
}

const char* FormatCaption(ExportFormat format) {
  switch (format) {
    case ExportFormat::Bmp: return "8bit Windows Bitmap (*.bmp)";
    case ExportFormat::Jpeg: return "Compressed JPEG (*.jpg)";
    case ExportFormat::Tga: return "32bit Targa Bitmap (*.tga)";
    case ExportFormat::Png: return "32bit PNG Image (*.png)";
  }
  return "";
}

// Only BMP and JPEG return true; TGA and PNG hold alpha in the image itself.
bool WritesAlphaFile(ExportFormat format) { return format == ExportFormat::Bmp || format == ExportFormat::Jpeg; }

std::optional<ExportFormat> FormatFromName(std::string_view name) {
  if (name == "bmp") return ExportFormat::Bmp;
  // Both spellings of JPEG are accepted. Names must match exactly, so case matters.
  if (name == "jpg" || name == "jpeg") return ExportFormat::Jpeg;
  if (name == "tga") return ExportFormat::Tga;
  if (name == "png") return ExportFormat::Png;
  return std::nullopt;
}

}  // namespace txdview
