/*
 * Builds the Find and Replace dialogs over two process-wide text histories. Each dialog starts
 * from the last request and lists a history in editable combo boxes. It enables its accept buttons
 * only while the search text is non-empty, and adds the typed texts to the histories when
 * accepted. Request reads the choices back after exec. ReplaceDialog records in replaceAll_ which
 * of its two accept buttons closed it.
 */
#include "editor/ui/SearchDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/core/TextHistory.h"

namespace editor {

namespace {

// Makes an editable combo box listing the history entries, showing text fully selected so that
// typing replaces it.
QComboBox* MakeHistoryEdit(QWidget* parent, const char* name, const TextHistory& history, const QString& text) {
  auto* edit = new QComboBox(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setEditable(true);
  // NoInsert keeps Enter from adding typed text to the list; the history grows only through Add on
  // acceptance.
  edit->setInsertPolicy(QComboBox::NoInsert);
  edit->setMinimumContentsLength(36);
  // Typed text is case-sensitive data: no completion may change it.
  edit->setCompleter(nullptr);
  for (const std::string& entry : history.Entries()) edit->addItem(QString::fromStdString(entry));
  // This is set after the items are added, because adding the first item to an empty editable box
  // makes it current; the edit would otherwise show that entry instead of the last request.
  edit->setEditText(text);
  edit->lineEdit()->selectAll();
  return edit;
}

QCheckBox* MakeBox(QWidget* parent, const QString& caption, const char* name, bool checked) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(checked);
  return box;
}

}  // namespace

// Function-local statics are created on first use and are shared by every dialog for the rest of
// the run.
TextHistory& FindTextHistory() {
  static TextHistory history;
  return history;
}

TextHistory& ReplaceTextHistory() {
  static TextHistory history;
  return history;
}

FindDialog::FindDialog(QWidget* parent, const FindRequest& last) : QDialog(parent) {
  setWindowTitle(tr("Find"));
  setObjectName(QStringLiteral("FindDialog"));
  findEdit_ = MakeHistoryEdit(this, "edFind", FindTextHistory(), last.text);
  // Without a text of its own the box starts as "search for text".
  isTextBox_ = MakeBox(this, tr("Find text"), "cbxFindText", last.text.isEmpty() || last.isText);
  ignoreCaseBox_ = MakeBox(this, tr("Ignore case"), "cbxIgnoreCase", last.ignoreCase);
  auto* buttons = new QDialogButtonBox(this);
  // With AcceptRole the Find button makes the box emit accepted, which the next connections turn
  // into accept.
  findButton_ = buttons->addButton(tr("Find"), QDialogButtonBox::AcceptRole);
  findButton_->setObjectName(QStringLiteral("btnFind"));
  findButton_->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The Find button stays disabled while the edit is empty; the direct call after the connection
  // sets it for the starting text.
  auto updateButton = [this] { findButton_->setEnabled(!findEdit_->currentText().isEmpty()); };
  connect(findEdit_, &QComboBox::editTextChanged, this, updateButton);
  updateButton();
  // This runs only on acceptance, so Cancel leaves the history unchanged.
  connect(this, &QDialog::accepted, this, [this] { FindTextHistory().Add(findEdit_->currentText().toStdString()); });

  auto* label = new QLabel(tr("Enter text or hex data to search for:"), this);
  label->setBuddy(findEdit_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(findEdit_);
  layout->addWidget(isTextBox_);
  layout->addWidget(ignoreCaseBox_);
  layout->addWidget(buttons);
  findEdit_->setFocus();
}

FindRequest FindDialog::Request() const {
  return {.text = findEdit_->currentText(), .isText = isTextBox_->isChecked(), .ignoreCase = ignoreCaseBox_->isChecked()};
}

ReplaceDialog::ReplaceDialog(QWidget* parent, const ReplaceRequest& last) : QDialog(parent) {
  setWindowTitle(tr("Replace"));
  setObjectName(QStringLiteral("ReplaceDialog"));
  findEdit_ = MakeHistoryEdit(this, "edFind", FindTextHistory(), last.findText);
  replaceEdit_ = MakeHistoryEdit(this, "edReplace", ReplaceTextHistory(), last.replaceText);
  findIsTextBox_ = MakeBox(this, tr("Find text"), "cbxFindText", last.findText.isEmpty() || last.findIsText);
  ignoreCaseBox_ = MakeBox(this, tr("Ignore case"), "cbxIgnoreCase", last.ignoreCase);
  // An empty last replacement also starts with its box checked as text.
  replaceIsTextBox_ = MakeBox(this, tr("Is text"), "cbxIsText", last.replaceText.isEmpty() || last.replaceIsText);
  auto* buttons = new QDialogButtonBox(this);
  replaceButton_ = buttons->addButton(tr("&Replace"), QDialogButtonBox::AcceptRole);
  replaceButton_->setObjectName(QStringLiteral("btnReplace"));
  replaceButton_->setDefault(true);
  // Both accept buttons have AcceptRole, but their own clicked handlers below call accept after
  // setting replaceAll_. The box's accepted signal is left unconnected here.
  replaceAllButton_ = buttons->addButton(tr("Replace &All"), QDialogButtonBox::AcceptRole);
  replaceAllButton_->setObjectName(QStringLiteral("btnReplaceAll"));
  // Without auto-default, Enter still presses Replace even while Replace All has the focus.
  replaceAllButton_->setAutoDefault(false);
  buttons->addButton(QDialogButtonBox::Cancel);
  // replaceAll_ must be set before accept(), because Request() is read after exec returns.
  connect(replaceButton_, &QPushButton::clicked, this, [this] {
    replaceAll_ = false;
    accept();
  });
  connect(replaceAllButton_, &QPushButton::clicked, this, [this] {
    replaceAll_ = true;
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(findEdit_, &QComboBox::editTextChanged, this, &ReplaceDialog::UpdateButtons);
  connect(replaceEdit_, &QComboBox::editTextChanged, this, &ReplaceDialog::UpdateButtons);
  // Sets both buttons for the starting text, so an empty last search starts with both disabled.
  UpdateButtons();
  // Add is called with the replacement text even when it is empty.
  connect(this, &QDialog::accepted, this, [this] {
    FindTextHistory().Add(findEdit_->currentText().toStdString());
    ReplaceTextHistory().Add(replaceEdit_->currentText().toStdString());
  });

  auto* findLabel = new QLabel(tr("Enter text or hex data to search for:"), this);
  findLabel->setBuddy(findEdit_);
  auto* replaceLabel = new QLabel(tr("Enter replacement text or hex data:"), this);
  replaceLabel->setBuddy(replaceEdit_);
  auto* options = new QHBoxLayout;
  options->addWidget(findIsTextBox_);
  options->addWidget(ignoreCaseBox_);
  options->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(findLabel);
  layout->addWidget(findEdit_);
  layout->addLayout(options);
  layout->addWidget(replaceLabel);
  layout->addWidget(replaceEdit_);
  layout->addWidget(replaceIsTextBox_);
  layout->addWidget(buttons);
  // Tab follows the dialog from top to bottom.
  setTabOrder(findEdit_, findIsTextBox_);
  setTabOrder(findIsTextBox_, ignoreCaseBox_);
  setTabOrder(ignoreCaseBox_, replaceEdit_);
  setTabOrder(replaceEdit_, replaceIsTextBox_);
  setTabOrder(replaceIsTextBox_, replaceButton_);
  findEdit_->setFocus();
}

// Only the search text is checked, so an empty replacement still leaves both buttons enabled.
void ReplaceDialog::UpdateButtons() {
  const bool canReplace = !findEdit_->currentText().isEmpty();
  replaceButton_->setEnabled(canReplace);
  replaceAllButton_->setEnabled(canReplace);
}

// replaceAll_ is true only if Replace All closed the dialog; after Cancel it keeps its last value.
ReplaceRequest ReplaceDialog::Request() const {
  return {.findText = findEdit_->currentText(),
          .replaceText = replaceEdit_->currentText(),
          .findIsText = findIsTextBox_->isChecked(),
          .ignoreCase = ignoreCaseBox_->isChecked(),
          .replaceIsText = replaceIsTextBox_->isChecked(),
          .replaceAll = replaceAll_};
}

}  // namespace editor
