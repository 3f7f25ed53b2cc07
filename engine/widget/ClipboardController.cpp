/*
 * Connects a HexGridWidget to the system clipboard. Copy renders the selection into a QMimeData
 * through clipmime::CopyData and keeps a guarded pointer to it. Paste and drop go through
 * ImportData, which lists the offered formats, reads their data, may ask ChooseFormat, converts
 * the data to bytes and passes them to PasteBytes or DropBytes. The key filter maps Ctrl+C/X/V to
 * these calls and turns exceptions into a message box. CanPaste caches its answer until the
 * clipboard changes. The last chosen format is static, so every control shares it.
 */
#include "engine/widget/ClipboardController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <algorithm>
#include <map>

#include "engine/core/ClipboardData.h"
#include "engine/core/EngineErrors.h"
#include "engine/widget/ClipboardMime.h"
#include "engine/widget/HexGridWidget.h"
#include "engine/widget/LargeFileQuestion.h"

namespace engine {

ClipboardController::ClipboardController(HexGridWidget& grid) : QObject(&grid), grid_(grid) {
  grid_.installEventFilter(this);
  // The idle update asks CanPaste all the time; ask the clipboard's owner
  // again only once it has changed.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { pasteOffered_.reset(); });
}

// The clipboard is cleared only while it still holds copied_. The QPointer becomes null once the
// clipboard has deleted that data.
ClipboardController::~ClipboardController() {
  // The mime data is already rendered, so flushing means leaving it there.
  if (!QGuiApplication::instance()) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!flushAtShutDown_ && copied_ && clipboard->mimeData() == copied_.data()) clipboard->clear();
}

bool ClipboardController::CanPaste() const {
  if (grid_.ReadOnlyView()) return false;
  // A control whose size may not change and that holds no bytes has nothing a paste could
  // overwrite.
  if (grid_.NoSizeChange() && grid_.DataSize() == 0) return false;
  if (!pasteOffered_) {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    pasteOffered_ = mime && !OfferedCandidates(clipmime::OfferedFormats(*mime), otherFormats_).empty();
  }
  return *pasteOffered_;
}

bool ClipboardController::CopyToClipboard(bool forceHexText) {
  if (!grid_.CanCopy()) return false;
  const int32_t count = ClipboardCount(grid_.SelCount());
  // Every program that takes the clipboard gets its own copy of the bytes.
  if (count > kAskBeforeCopying && ConfirmLargeCopy && !ConfirmLargeCopy(count)) return false;
  DocumentBuffer::BusyScope busy(grid_);
  const std::vector<uint8_t> bytes = grid_.Bytes().ReadRange(grid_.Selection().low, count);
  std::string problem;
  QMimeData* mime = clipmime::CopyData(bytes.data(), count, forceHexText || clipboardAsHexText_, grid_.SwapNibbles(),
                                       CharacterFieldOf(grid_), &problem);
  // The clipboard takes ownership of mime.
  QGuiApplication::clipboard()->setMimeData(mime);
  copied_ = mime;
  // The bytes are on the clipboard; only their text is missing.
  if (!problem.empty()) throw EMPDatavisor(problem);
  return true;
}

bool ClipboardController::CutToClipboard() {
  if (!grid_.CanCut() || !CopyToClipboard()) return false;
  // A copy that returned false or raised leaves the selection undeleted.
  grid_.DeleteSelection(kCutDescription);
  return true;
}

bool ClipboardController::PasteFromClipboard() {
  if (!CanPaste()) return false;
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  return mime && ImportData(*mime, ImportOperation::Paste, DropEffect::Copy);
}

std::optional<ClipFormat> ClipboardController::ChooseImportFormat(const std::vector<ClipFormat>& candidates) {
  if (candidates.empty()) return std::nullopt;
  // The first candidate is the default. The last chosen format replaces it when that format is
  // offered again.
  FormatChoice choice{.candidates = candidates, .chosen = candidates.front(), .hexText = clipboardAsHexText_};
  if (lastChosen_ && std::count(candidates.begin(), candidates.end(), *lastChosen_)) choice.chosen = *lastChosen_;
  if (ChooseFormat) {
    // Without ChooseFormat, neither hexText nor lastChosen_ changes.
    if (!ChooseFormat(choice)) return std::nullopt;
    if (IsTextFormat(choice.chosen)) clipboardAsHexText_ = choice.hexText;
    lastChosen_ = choice.chosen;
  }
  return choice.chosen;
}

bool ClipboardController::ImportData(const QMimeData& mime, ImportOperation operation, DropEffect effect,
                                     int64_t dropPosition) {
  const std::vector<ClipFormat> candidates = OfferedCandidates(clipmime::OfferedFormats(mime), otherFormats_);
  if (candidates.empty()) return false;
  // Everything that may be chosen is read before the user is asked: a drag's
  // source may go away, or the clipboard change, while the dialog is open.
  std::map<ClipFormat, std::vector<uint8_t>> blocks;
  std::vector<std::string> files;
  const bool asks = !IsRawBytesFormat(candidates.front()) && NeedsFormatChoice(candidates);
  for (const ClipFormat candidate : candidates) {
    if (candidate == ClipFormat::FileList) {
      files = clipmime::FileListOf(mime);
    } else {
      blocks[candidate] = clipmime::BlockOf(mime, candidate);
    }
    // Without a dialog, only the first candidate is read.
    if (!asks) break;
  }
  ClipFormat format = candidates.front();
  if (asks) {
    const std::optional<ClipFormat> chosen = ChooseImportFormat(candidates);
    if (!chosen) return false;
    format = *chosen;
  }
  DocumentBuffer::BusyScope busy(grid_);
  std::vector<uint8_t> bytes;
  if (format == ClipFormat::FileList) {
    bytes = FileListBytes(files, effect == DropEffect::Link, AskBeforeReadingLarge(&grid_));
    bytes.resize(static_cast<size_t>(WholeUnits(static_cast<int64_t>(bytes.size()), grid_.BytesPerUnit())));
  } else {
    // blocks[format] holds data here: when asking, every candidate was read; otherwise format is
    // the first candidate, which was read on the first pass.
    bytes = ImportBytes(format, blocks[format],
                        {.operation = operation,
                         .hexText = clipboardAsHexText_,
                         .swapNibbles = grid_.SwapNibbles(),
                         .unicodeBigEndian = grid_.UnicodeBigEndian(),
                         .bytesPerUnit = grid_.BytesPerUnit(),
                         .textCharset = CharacterFieldOf(grid_)});
  }
  if (operation == ImportOperation::Paste) return PasteBytes(grid_, bytes);
  return DropBytes(grid_, bytes, dropPosition);
}

bool ClipboardController::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &grid_ || event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag is ignored, but any other modifier, such as Shift, lets the key through.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
  try {
    switch (key->key()) {
      case Qt::Key_C: return CopyToClipboard();
      case Qt::Key_X: return CutToClipboard();
      case Qt::Key_V: return PasteFromClipboard();
      default: return false;
    }
  } catch (const std::exception& error) {
    // An exception must not cross Qt's event loop.
    QMessageBox::critical(&grid_, QStringLiteral("Datavisor"), QString::fromStdString(error.what()));
    // True marks the key as handled even though the action failed, so the grid does not act on it
    // again.
    return true;
  }
}

}  // namespace engine
