/*
 * Three modal prompts of a document window, each reading one value and applying it. Go to Address
 * parses an address and seeks the grid. Set Start offset parses a number and passes it to the
 * window's services. Convert File applies a chosen conversion to the selection, or to the whole
 * document when nothing is selected. Cancelling a dialog does nothing, and a value that does not
 * parse shows an error.
 */
#include "editor/ui/DocumentPrompts.h"

#include <QInputDialog>
#include <algorithm>
#include <utility>

#include "editor/core/NumberInput.h"
#include "editor/ui/ConvertDialog.h"
#include "editor/ui/MessageHelpers.h"
#include "engine/widget/EditorHexGrid.h"

namespace editor {

DocumentPrompts::DocumentPrompts(engine::EditorHexGrid& grid, EditorServices services, QWidget* dialogParent)
    : QObject(dialogParent), grid_(grid), services_(std::move(services)), dialogParent_(dialogParent) {}

void DocumentPrompts::GoToAddress() {
  bool ok = false;
  const QString text =
      QInputDialog::getText(dialogParent_, tr("Go to..."), tr("Address"), QLineEdit::Normal, QString(), &ok);
  if (ok) {
    if (const auto address = ParseAddress(text.toStdString())) {
      // Seek keeps the caret within the data and clears the selection; an empty document stays as it is.
      grid_.Seek(*address, 0);
    } else {
      ShowError(dialogParent_, kInvalidOffset);
    }
  }
}

void DocumentPrompts::SetStartOffset() {
  bool ok = false;
  const QString text = QInputDialog::getText(dialogParent_, tr("Enter new start offset"), tr("Value"),
                                             QLineEdit::Normal, QString(), &ok);
  if (!ok) return;
  const auto value = ParseStartOffset(text.toStdString());
  if (!value) {
    ShowError(dialogParent_, kInvalidNumber);
    return;
  }
  services_.setStartOffset(*value);
}

void DocumentPrompts::ConvertFile() {
  // The selection, or the whole document without one.
  int64_t start = 0;
  // The range is inclusive: for a 10-byte document it is 0..9, and for an empty one it is 0..-1.
  int64_t end = grid_.DataSize() - 1;
  if (grid_.SelCount() > 0) {
    start = grid_.Selection().low;
    end = grid_.Selection().high;
  }
  ConvertDialog dialog(dialogParent_, grid_.Translation());
  if (dialog.exec() != QDialog::Accepted) return;
  // Chosen can be empty even after the dialog is accepted; then nothing is converted.
  if (const auto choice = dialog.Chosen()) {
    try {
      // An exception from the conversion is shown as an application error, so it does not leave
      // the handler.
      grid_.ConvertRange(start, end, std::string(), choice->to, choice->from);
    } catch (const std::exception& e) {
      ShowApplicationError(dialogParent_, QString::fromUtf8(e.what()));
    }
  }
}

}  // namespace editor
