/*
 * Lets the user pick one document window from a list of paths. OK stays disabled until a row is
 * selected. A double click on a selected row accepts at once. ChosenIndex gives the selected row,
 * which is the place of its path in the list passed in.
 */
#include "editor/ui/ChooseEditorDialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

ChooseEditorDialog::ChooseEditorDialog(QWidget* parent, const QStringList& paths) : QDialog(parent) {
  setWindowTitle(tr("Choose Editor"));
  setObjectName(QStringLiteral("ChooseEditorDialog"));
  setSizeGripEnabled(true);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lbEditors"));
  list_->addItems(paths);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  okButton_ = buttons->button(QDialogButtonBox::Ok);
  okButton_->setDefault(true);
  // Nothing is selected at the start, so OK waits for the first selection.
  okButton_->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { okButton_->setEnabled(ChosenIndex() >= 0); });
  // Accepts only with a row selected, so the caller never sees -1 after Accepted.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
    if (ChosenIndex() >= 0) accept();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  resize(480, 260);
}

int ChooseEditorDialog::ChosenIndex() const {
  const auto selected = list_->selectedItems();
  // Rows are added in the order of paths, so the row number is the place in that list.
  return selected.isEmpty() ? -1 : list_->row(selected.first());
}

}  // namespace editor
