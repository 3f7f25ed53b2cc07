#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The clipboard formats the control exchanges. Standard formats keep their
// system numbers; the registered ones get numbers of their own above them.
enum class ClipFormat : uint16_t {
  Text = 1,
  Bitmap = 2,
  MetafilePicture = 3,
  Tiff = 6,
  OemText = 7,
  Dib = 8,
  Palette = 9,
  RiffAudio = 11,
  WaveAudio = 12,
  UnicodeText = 13,
  EnhancedMetafile = 14,
  FileList = 15,
  Locale = 16,
  Own = 0xC000,
  RegEditHexData = 0xC001,
  RichText = 0xC002,
  Html = 0xC003,
  // Raw bytes as other hex editors exchange them (application/octet-stream).
  FileContents = 0xC004,
};

// The formats accepted on paste and drop, in order of preference: the own
// format and file lists always, the foreign ones only when allowed.
std::vector<ClipFormat> SupportedFormats(bool otherFormats);

// The entries of SupportedFormats found in offered, in preference order.
std::vector<ClipFormat> OfferedCandidates(const std::vector<ClipFormat>& offered, bool otherFormats);

// Whether the user has to choose among the candidates: only when they carry
// different data (text and a picture, text and markup). Text, OEM text and
// Unicode text are one text in other encodings, so text alone is taken at
// once, as are the bytes themselves.
bool NeedsFormatChoice(const std::vector<ClipFormat>& candidates);

// The name the format dialog shows: the standard formats' descriptive names,
// the registered formats' registered names.
std::string ClipFormatName(ClipFormat format);

// The bytes themselves: taken as they are, without asking for a format.
inline bool IsRawBytesFormat(ClipFormat format) {
  return format == ClipFormat::Own || format == ClipFormat::FileList || format == ClipFormat::FileContents;
}

// Text and OEM text may carry hex digits.
inline bool IsTextFormat(ClipFormat format) { return format == ClipFormat::Text || format == ClipFormat::OemText; }

}  // namespace engine
