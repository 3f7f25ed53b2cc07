/*
 * Builds the Disk Dump dialog, where the user picks a disk or partition in a DiskTree and types a
 * start sector and a count. A tree choice enables OK and records the device. accept turns that
 * record and both fields into a DiskDumpRequest and closes the dialog only on success.
 */
#include "sysdata/ui/DiskDumpDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "sysdata/core/ConvertError.h"
#include "sysdata/core/DiskCatalog.h"
#include "sysdata/ui/DiskTree.h"
#include "sysdata/ui/DumpContext.h"

namespace sysdata {

DiskDumpDialog::DiskDumpDialog(DiskCatalog& catalog, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Disk Dump"));
  auto* group = new QGroupBox(tr(" Select disk and sector to dump "), this);
  tree_ = new DiskTree(group);

  sector_ = new QLineEdit(QStringLiteral("0"), group);
  sector_->setObjectName(QStringLiteral("eSector"));
  count_ = new QLineEdit(QStringLiteral("1"), group);
  count_->setObjectName(QStringLiteral("eCount"));
  auto* fields = new QFormLayout;
  fields->addRow(tr("Starting sector:"), sector_);
  fields->addRow(tr("Sectors to read:"), count_);

  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(tree_);
  groupLayout->addLayout(fields);

  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
  ok_->setObjectName(QStringLiteral("bOK"));
  ok_->setDefault(true);
  ok_->setEnabled(false);
  QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("bCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
  // This fixes the dialog at its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The tree is filled before its signal is connected, so choices it makes while filling do not
  // reach SelectionChanged, and OK stays off until the user picks.
  tree_->Fill(catalog);
  connect(tree_, &DiskTree::choiceChanged, this, &DiskDumpDialog::SelectionChanged);
}

void DiskDumpDialog::SelectionChanged() {
  if (tree_->ChosenDevice().isEmpty()) return;
  ok_->setEnabled(tree_->ChosenUsable());
  device_ = tree_->ChosenDevice();
  displayName_ = tree_->ChosenDisplayName();
}

void DiskDumpDialog::accept() {
  // accept is public and can be called directly, so the disabled state is checked here as well as
  // on the button.
  if (!ok_->isEnabled()) return;
  try {
    request_ = MakeDiskDumpRequest(device_.toStdString(), displayName_.toStdString(), sector_->text().toStdString(),
                                   count_->text().toStdString());
  } catch (const EConvertError& e) {
    // Returning without QDialog::accept keeps the dialog open with the fields as typed and leaves
    // request_ unchanged.
    ShowDumpError(this, showError, QString::fromStdString(e.what()));
    return;
  }
  QDialog::accept();
}

}  // namespace sysdata
