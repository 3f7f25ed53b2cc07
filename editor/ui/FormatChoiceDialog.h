#pragma once

#include <QDialog>

#include "engine/widget/ClipboardController.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace editor {

// "Select Data Format": one of several formats offered by the clipboard or a
// drop, with the "Hex Text" switch for text.
class FormatChoiceDialog : public QDialog {
  Q_OBJECT

 public:
  FormatChoiceDialog(QWidget* parent, const engine::FormatChoice& choice);

  engine::ClipFormat Chosen() const;
  bool HexText() const;
  QListWidget* List() const { return list_; }
  QCheckBox* HexTextBox() const { return hexText_; }

  // Shows the dialog for choice; on OK stores the user's pick into it.
  static bool Choose(QWidget* parent, engine::FormatChoice& choice);

 private:
  void SelectionMoved();

  std::vector<engine::ClipFormat> candidates_;
  QListWidget* list_;
  QCheckBox* hexText_;
  QPushButton* ok_;
};

}  // namespace editor
