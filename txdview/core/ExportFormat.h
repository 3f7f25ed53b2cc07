#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace txdview {

// Order of the "Export as..." list and of the save dialog's filter.
enum class ExportFormat : uint8_t { Bmp = 0, Jpeg = 1, Tga = 2, Png = 3 };

inline constexpr int kExportFormatCount = 4;

const char* FormatExtension(ExportFormat format);  // ".bmp", ".jpg", ".tga", ".png"
const char* FormatCaption(ExportFormat format);    // "8bit Windows Bitmap (*.bmp)", ...
// Formats that write a separate alpha image (the 32-bit ones carry alpha).
bool WritesAlphaFile(ExportFormat format);
// "bmp", "jpg" (or "jpeg"), "tga", "png"
std::optional<ExportFormat> FormatFromName(std::string_view name);

}  // namespace txdview
