#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace editor {

// "Choose Editor": one of the other document windows, listed by path in the
// main window's order. Returns the chosen place in that list.
class ChooseEditorDialog : public QDialog {
  Q_OBJECT

 public:
  ChooseEditorDialog(QWidget* parent, const QStringList& paths);
  // The place of the chosen path, or -1 when none is selected.
  int ChosenIndex() const;

 private:
  QListWidget* list_;
  QPushButton* okButton_;
};

}  // namespace editor
