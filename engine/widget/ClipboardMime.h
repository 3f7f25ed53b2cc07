#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ClipFormat.h"
#include "engine/core/ClipboardCharset.h"

class QMimeData;

namespace engine {

// The desktop's MIME types for the control's clipboard formats. The own
// format travels under a type of ours with its byte layout; the standard
// formats map to their desktop equivalents. Metafiles, palettes, locale,
// OEM text, RIFF/wave audio and "RegEdit_HexData" have none and are never
// offered by other programs here.
namespace clipmime {

inline const QString kOwn = QStringLiteral("application/x-datavis-bytes");
inline const QString kText = QStringLiteral("text/plain");
inline const QString kUriList = QStringLiteral("text/uri-list");
inline const QString kFileContents = QStringLiteral("application/octet-stream");
inline const QString kHtml = QStringLiteral("text/html");
inline const QString kRtf = QStringLiteral("text/rtf");
inline const QString kBmp = QStringLiteral("image/bmp");
inline const QString kTiff = QStringLiteral("image/tiff");

// The copied bytes as offered: own format, text (their characters in the
// charset as UTF-8, or their hex digits) and the bytes as a file's contents.
// Bytes without a character leave the text out; problem then says why.
QMimeData* CopyData(const uint8_t* data, int32_t count, bool hexText, bool swapNibbles, const TextCharset& charset,
                    std::string* problem = nullptr);

// The formats mime offers, as control formats.
std::vector<ClipFormat> OfferedFormats(const QMimeData& mime);

// The block of one offered format, as DataToBytes reads it.
std::vector<uint8_t> BlockOf(const QMimeData& mime, ClipFormat format);

// The local files of a file list, as the bytes of their names.
std::vector<std::string> FileListOf(const QMimeData& mime);

}  // namespace clipmime
}  // namespace engine
