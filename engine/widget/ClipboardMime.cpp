#include "engine/widget/ClipboardMime.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <algorithm>

#include "engine/core/ClipboardCharset.h"
#include "engine/core/ClipboardData.h"
#include "engine/core/FileUri.h"
#include "engine/core/RowPadding.h"

namespace engine::clipmime {

namespace {

QByteArray AsArray(const std::vector<uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

std::vector<uint8_t> AsBytes(const QByteArray& array) { return {array.begin(), array.end()}; }

bool HasImage(const QMimeData& mime) {
  for (const QString& type : mime.formats()) {
    if (type.startsWith(QStringLiteral("image/")) && type != kTiff) return true;
  }
  return false;
}

}  // namespace

QMimeData* CopyData(const uint8_t* data, int32_t count, bool hexText, bool swapNibbles, const TextCharset& charset,
                    std::string* problem) {
  auto* mime = new QMimeData;
  mime->setData(kOwn, AsArray(OwnFormatBlock(data, count)));
  try {
    // Hex digits are ASCII, which is already UTF-8.
    const std::string text = hexText ? ClipboardText(data, count, true, swapNibbles)
                                     : BytesToUtf8Text(charset, data, static_cast<size_t>(std::max(count, 0)));
    mime->setData(kText, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  } catch (const std::exception& error) {
    if (problem) *problem = error.what();
  }
  mime->setData(kFileContents, QByteArray(reinterpret_cast<const char*>(data), count));
  return mime;
}

std::vector<ClipFormat> OfferedFormats(const QMimeData& mime) {
  std::vector<ClipFormat> formats;
  if (mime.hasFormat(kOwn)) formats.push_back(ClipFormat::Own);
  if (!FileListOf(mime).empty()) formats.push_back(ClipFormat::FileList);
  if (mime.hasFormat(kFileContents)) formats.push_back(ClipFormat::FileContents);
  if (mime.hasFormat(kText) || mime.hasText()) {
    formats.push_back(ClipFormat::Text);
    formats.push_back(ClipFormat::UnicodeText);
  }
  if (mime.hasFormat(kRtf)) formats.push_back(ClipFormat::RichText);
  if (mime.hasFormat(kHtml)) formats.push_back(ClipFormat::Html);
  if (HasImage(mime)) formats.push_back(ClipFormat::Bitmap);
  if (mime.hasFormat(kTiff)) formats.push_back(ClipFormat::Tiff);
  return formats;
}

std::vector<uint8_t> BlockOf(const QMimeData& mime, ClipFormat format) {
  switch (format) {
    case ClipFormat::Own: return AsBytes(mime.data(kOwn));
    case ClipFormat::FileContents: return AsBytes(mime.data(kFileContents));
    case ClipFormat::Text:
      // The bytes as the other program gave them.
      return AsBytes(mime.hasFormat(kText) ? mime.data(kText) : mime.text().toUtf8());
    case ClipFormat::UnicodeText: {
      // The desktop's text is UTF-8; the control reads UTF-16 code units.
      const QString text = mime.hasFormat(kText) ? QString::fromUtf8(mime.data(kText)) : mime.text();
      std::vector<uint8_t> block;
      block.reserve(static_cast<size_t>(text.size()) * 2);
      for (const QChar unit : text) {
        block.push_back(static_cast<uint8_t>(unit.unicode() & 0xFF));
        block.push_back(static_cast<uint8_t>(unit.unicode() >> 8));
      }
      return block;
    }
    case ClipFormat::RichText: return AsBytes(mime.data(kRtf));
    case ClipFormat::Html: return AsBytes(mime.data(kHtml));
    case ClipFormat::Tiff: return AsBytes(mime.data(kTiff));
    case ClipFormat::Bitmap: {
      // A BMP is taken as it is; any other picture becomes a bitmap file.
      if (mime.hasFormat(kBmp)) return AsBytes(mime.data(kBmp));
      QImage image = qvariant_cast<QImage>(mime.imageData());
      if (image.isNull()) return {};
      // Bitmap files pack pixels high bit first; the rows' left-over bits
      // and bytes are zeroed so that one picture is always the same file.
      if (image.format() == QImage::Format_MonoLSB) image = image.convertToFormat(QImage::Format_Mono);
      if (image.depth() < 32) {
        ZeroRowPadding(image.bits(), static_cast<size_t>(image.bytesPerLine()), image.height(),
                       static_cast<int64_t>(image.width()) * image.depth());
      }
      QByteArray file;
      QBuffer buffer(&file);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "BMP");
      return AsBytes(file);
    }
    default: return {};
  }
}

std::vector<std::string> FileListOf(const QMimeData& mime) {
  if (!mime.hasFormat(kUriList)) return {};
  // Read as bytes: QUrl would turn a name that is not UTF-8 into another name.
  const QByteArray list = mime.data(kUriList);
  return LocalNamesOfUriList(std::string_view(list.constData(), static_cast<size_t>(list.size())));
}

}  // namespace engine::clipmime
