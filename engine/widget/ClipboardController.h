#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/ClipFormat.h"
#include "engine/core/ClipboardImport.h"

class QMimeData;

namespace engine {

class HexGridWidget;

// One choice among several offered formats: the dialog sets chosen and, for
// text, hexText. Returning false abandons the import.
struct FormatChoice {
  std::vector<ClipFormat> candidates;
  ClipFormat chosen = ClipFormat::Text;
  bool hexText = false;
};

// Copy, cut and paste of the control through the system clipboard. It holds
// the control by reference and handles Ctrl+C, Ctrl+X and Ctrl+V (Ctrl
// alone) that reach the control.
class ClipboardController : public QObject {
  Q_OBJECT

 public:
  explicit ClipboardController(HexGridWidget& grid);
  // Empties the clipboard when it still holds this control's copy, unless
  // FlushClipboardAtShutDown keeps it there.
  ~ClipboardController() override;

  bool ClipboardAsHexText() const { return clipboardAsHexText_; }
  void SetClipboardAsHexText(bool value) { clipboardAsHexText_ = value; }
  bool FlushClipboardAtShutDown() const { return flushAtShutDown_; }
  void SetFlushClipboardAtShutDown(bool value) { flushAtShutDown_ = value; }
  bool SupportsOtherClipFormats() const { return otherFormats_; }
  void SetSupportsOtherClipFormats(bool value) {
    otherFormats_ = value;
    pasteOffered_.reset();
  }
  // The format picked last in the format dialog, shared by every control.
  static std::optional<ClipFormat> LastChosenFormat() { return lastChosen_; }

  bool CanPaste() const;
  // Copies the selection; forceHexText copies hex digits as text whatever
  // ClipboardAsHexText says. False when there was nothing to copy.
  bool CopyToClipboard(bool forceHexText = false);
  bool CutToClipboard();
  bool PasteFromClipboard();
  // Paste or drop of mime data; dropPosition only for a drop. Raises the
  // engine's errors (an unreadable dropped file, say).
  bool ImportData(const QMimeData& mime, ImportOperation operation, DropEffect effect, int64_t dropPosition = -1);

  // Asks the user among several formats; unset, the last chosen or the first is taken.
  std::function<bool(FormatChoice&)> ChooseFormat;
  // Asked before a copy of more than kAskBeforeCopying bytes; false cancels it.
  static constexpr int64_t kAskBeforeCopying = int64_t{256} << 20;
  std::function<bool(int64_t count)> ConfirmLargeCopy;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<ClipFormat> ChooseImportFormat(const std::vector<ClipFormat>& candidates);

  HexGridWidget& grid_;
  QPointer<QMimeData> copied_;
  bool clipboardAsHexText_ = false;
  bool flushAtShutDown_ = false;
  bool otherFormats_ = true;
  mutable std::optional<bool> pasteOffered_;
  inline static std::optional<ClipFormat> lastChosen_;
};

}  // namespace engine
