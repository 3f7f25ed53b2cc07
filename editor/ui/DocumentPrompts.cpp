#include "editor/ui/DocumentPrompts.h"

#include <QInputDialog>
#include <algorithm>

#include "editor/core/NumberInput.h"
#include "editor/ui/ConvertDialog.h"
#include "editor/ui/EditorWindow.h"
#include "editor/ui/MessageHelpers.h"
#include "engine/widget/EditorHexGrid.h"

namespace editor {

DocumentPrompts::DocumentPrompts(EditorWindow* editor) : QObject(editor), editor_(editor) {}

void DocumentPrompts::GoToAddress() {
  bool ok = false;
  const QString text = QInputDialog::getText(editor_, tr("Go to..."), tr("Address"), QLineEdit::Normal, QString(), &ok);
  if (ok) {
    if (const auto address = ParseAddress(text.toStdString())) {
      // Seek keeps the caret within the data and clears the selection; an empty document stays as it is.
      editor_->Hexed()->Seek(*address, 0);
    } else {
      ShowError(editor_, kInvalidOffset);
    }
  }
  editor_->HexedChange();
}

void DocumentPrompts::SetStartOffset() {
  bool ok = false;
  const QString text =
      QInputDialog::getText(editor_, tr("Enter new start offset"), tr("Value"), QLineEdit::Normal, QString(), &ok);
  if (!ok) return;
  const auto value = ParseStartOffset(text.toStdString());
  if (!value) {
    ShowError(editor_, kInvalidNumber);
    return;
  }
  editor_->SetStartOffset(*value);
}

void DocumentPrompts::ConvertFile() {
  engine::EditorHexGrid* hexed = editor_->Hexed();
  // The selection, or the whole document without one.
  int32_t start = 0;
  int32_t end = hexed->DataSize() - 1;
  if (hexed->SelCount() > 0) {
    start = static_cast<int32_t>(hexed->Selection().low);
    end = static_cast<int32_t>(hexed->Selection().high);
  }
  ConvertDialog dialog(editor_, hexed->Translation());
  if (dialog.exec() != QDialog::Accepted) return;
  if (const auto choice = dialog.Chosen()) {
    try {
      hexed->ConvertRange(start, end, std::string(), choice->to, choice->from);
    } catch (const std::exception& e) {
      ShowApplicationError(editor_, QString::fromUtf8(e.what()));
    }
  }
  editor_->HexedChange();
}

}  // namespace editor
