#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace editor {

class TextHistory;

// What the Find dialog returns and starts from.
struct FindRequest {
  QString text;
  bool isText = true;
  bool ignoreCase = false;
};

// What the Replace dialog returns and starts from.
struct ReplaceRequest {
  QString findText;
  QString replaceText;
  bool findIsText = true;
  bool ignoreCase = false;
  bool replaceIsText = true;
  bool replaceAll = false;
};

// "Find": the text or hex data to search for. Its edit offers the texts
// searched for last while the program runs.
class FindDialog : public QDialog {
  Q_OBJECT

 public:
  FindDialog(QWidget* parent, const FindRequest& last);
  // The choices made; on OK the text joins the history.
  FindRequest Request() const;

 private:
  QComboBox* findEdit_;
  QCheckBox* isTextBox_;
  QCheckBox* ignoreCaseBox_;
  QPushButton* findButton_;
};

// "Replace": the data to search for and its replacement; "Replace &All"
// closes the dialog like "&Replace" and asks for every match.
class ReplaceDialog : public QDialog {
  Q_OBJECT

 public:
  ReplaceDialog(QWidget* parent, const ReplaceRequest& last);
  ReplaceRequest Request() const;

 private:
  void UpdateButtons();

  QComboBox* findEdit_;
  QComboBox* replaceEdit_;
  QCheckBox* findIsTextBox_;
  QCheckBox* ignoreCaseBox_;
  QCheckBox* replaceIsTextBox_;
  QPushButton* replaceButton_;
  QPushButton* replaceAllButton_;
  bool replaceAll_ = false;
};

// The texts typed into the search and replacement edits while the program
// runs, shared by every window's dialogs.
TextHistory& FindTextHistory();
TextHistory& ReplaceTextHistory();

}  // namespace editor
