/*
 * Picks which clipboard formats paste and drop accept and whether the user must choose among them,
 * and names formats for the dialog. OfferedCandidates filters SupportedFormats by what the
 * clipboard offers, keeping the preference order, and NeedsFormatChoice then looks at that
 * filtered list.
 */
#include "engine/core/ClipFormat.h"

#include <algorithm>

namespace engine {

std::vector<ClipFormat> SupportedFormats(bool otherFormats) {
  using F = ClipFormat;
  // Without foreign formats only the own format and file lists are accepted.
  if (!otherFormats) return {F::Own, F::FileList};
  return {F::Own,     F::FileList, F::FileContents, F::Text,      F::RichText,  F::UnicodeText,      F::Bitmap,
          F::Palette, F::MetafilePicture, F::Tiff, F::OemText, F::Dib,              F::RiffAudio,
          F::WaveAudio, F::EnhancedMetafile, F::Locale, F::RegEditHexData, F::Html};
}

std::vector<ClipFormat> OfferedCandidates(const std::vector<ClipFormat>& offered, bool otherFormats) {
  std::vector<ClipFormat> result;
  // Walking the supported list, not the offered one, keeps preference order and drops formats the
  // control does not handle; a format offered twice still appears once.
  for (const ClipFormat format : SupportedFormats(otherFormats)) {
    if (std::find(offered.begin(), offered.end(), format) != offered.end()) result.push_back(format);
  }
  return result;
}

bool NeedsFormatChoice(const std::vector<ClipFormat>& candidates) {
  // A raw-bytes format at the front is preferred over anything else, so no choice is asked.
  if (candidates.empty() || IsRawBytesFormat(candidates.front())) return false;
  // Folds OEM and Unicode text onto Text, so [Text, UnicodeText] needs no choice while [Text,
  // Bitmap] does.
  const auto sameData = [](ClipFormat format) {
    return format == ClipFormat::OemText || format == ClipFormat::UnicodeText ? ClipFormat::Text : format;
  };
  const ClipFormat first = sameData(candidates.front());
  return std::any_of(candidates.begin(), candidates.end(),
                     [&](ClipFormat format) { return sameData(format) != first; });
}

std::string ClipFormatName(ClipFormat format) {
  switch (format) {
    case ClipFormat::Text: return "Text";
    case ClipFormat::Bitmap: return "Bitmap Picture";
    case ClipFormat::MetafilePicture: return "Metafile Picture";
    case ClipFormat::Tiff: return "Tagged Image File Format (TIFF) Picture";
    case ClipFormat::OemText: return "OEM Text";
    case ClipFormat::Dib: return "Device Independent Bitmap Picture";
    case ClipFormat::Palette: return "Color Palete";
    case ClipFormat::RiffAudio: return "RIFF Audio Data";
    case ClipFormat::WaveAudio: return "Wave Audio";
    case ClipFormat::UnicodeText: return "Unicode Text";
    case ClipFormat::EnhancedMetafile: return "Enhanced Metafile Picture";
    case ClipFormat::FileList: return "File List";
    case ClipFormat::Locale: return "Text Locale";
    case ClipFormat::Own: return "TMPDatavisorEx Clipboard Format";
    case ClipFormat::RegEditHexData: return "RegEdit_HexData";
    case ClipFormat::RichText: return "Rich Text Format";
    case ClipFormat::Html: return "HTML Format";
    case ClipFormat::FileContents: return "FileContents";
  }
  // A value outside the enumerators is shown as its number in parentheses, e.g. "(42)".
  return "(" + std::to_string(static_cast<int>(format)) + ")";
}

}  // namespace engine
