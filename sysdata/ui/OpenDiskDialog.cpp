/*
 * Shows the disk tree in a dialog and turns the chosen entry into a device path. OK starts
 * disabled and follows ChosenUsable on each change of choice. Activating an entry selects it and
 * accepts the dialog when it is usable. ChosenPath asks the catalog for the device path of the
 * chosen name, and ChooseDiskToOpen wraps the dialog so that a cancel or an empty path both give
 * nothing.
 */
#include "sysdata/ui/OpenDiskDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "sysdata/core/DiskCatalog.h"
#include "sysdata/ui/DiskTree.h"

namespace sysdata {

OpenDiskDialog::OpenDiskDialog(DiskCatalog& catalog, QWidget* parent) : QDialog(parent), catalog_(catalog) {
  setWindowTitle(tr("Open Disk"));
  auto* group = new QGroupBox(tr(" Select the disk or partition to open "), this);
  tree_ = new DiskTree(group);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(tree_);

  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
  ok_->setObjectName(QStringLiteral("bOK"));
  ok_->setDefault(true);
  ok_->setEnabled(false);
  QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("bCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // Guards accept, so that an accepted signal while no usable entry is chosen does nothing.
    if (ok_->isEnabled()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Enter (or a double click) on an entry chooses and opens it: the entry the
  // tree starts on is current without being chosen.
  connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    // Selecting the item emits choiceChanged, which also updates OK before the dialog closes.
    item->setSelected(true);
    if (tree_->ChosenUsable()) accept();
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);

  tree_->Fill(catalog);
  // Connected after Fill, so the clearing and refilling do not touch OK; it keeps its disabled
  // start until the user chooses.
  connect(tree_, &DiskTree::choiceChanged, this, [this] { ok_->setEnabled(tree_->ChosenUsable()); });
}

QString OpenDiskDialog::ChosenPath() const {
  const QString name = tree_->ChosenDevice();
  if (name.isEmpty()) return {};
  // The device path is left to the catalog, which maps names like "sdb1" to their device nodes.
  return QString::fromStdString(catalog_.DevicePath(name.toStdString()));
}

std::optional<QString> ChooseDiskToOpen(DiskCatalog& catalog, QWidget* parent) {
  OpenDiskDialog dialog(catalog, parent);
  // An accepted dialog can still have no choice, and that also gives nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenPath().isEmpty()) return std::nullopt;
  return dialog.ChosenPath();
}

}  // namespace sysdata
