#include "sysdata/ui/DiskDumpDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "sysdata/core/ConvertError.h"
#include "sysdata/core/DiskCatalog.h"
#include "sysdata/core/DiskTreeText.h"
#include "sysdata/ui/DumpContext.h"

namespace sysdata {

namespace {

enum Role { DeviceRole = Qt::UserRole, DisplayNameRole, UsableRole, ImageRole };

// The busy cursor while the devices are looked at, taken back however that ends.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

QIcon ImageIcon(const QStyle* style, DiskImage image) {
  switch (image) {
    case DiskImage::RemovableDisk: return style->standardIcon(QStyle::SP_DriveFDIcon);
    case DiskImage::Disk: return style->standardIcon(QStyle::SP_DriveHDIcon);
    case DiskImage::CdRom: return style->standardIcon(QStyle::SP_DriveCDIcon);
    case DiskImage::Tape: return style->standardIcon(QStyle::SP_DriveNetIcon);
  }
  return {};
}

QString FromBytes(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

DiskDumpDialog::DiskDumpDialog(DiskCatalog& catalog, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Disk Dump"));
  auto* group = new QGroupBox(tr(" Select disk and sector to dump "), this);
  tree_ = new QTreeWidget(group);
  tree_->setObjectName(QStringLiteral("Tree"));
  tree_->setHeaderHidden(true);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setMinimumSize(420, 220);
  tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tree_->header()->setStretchLastSection(false);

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
  layout->setSizeConstraint(QLayout::SetFixedSize);

  {
    BusyCursor busy;
    catalog.RefreshData();
    FillTree(catalog);
  }
  // Selection, not the current item: the tree makes its first entry current
  // when it takes the focus, which is no choice of the user's.
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, &DiskDumpDialog::SelectionChanged);
}

void DiskDumpDialog::FillTree(const DiskCatalog& catalog) {
  tree_->clear();
  for (const DiskInfo& disk : catalog.Disks()) {
    const DiskImage image = DiskImageOf(disk);
    const QIcon icon = ImageIcon(style(), image);
    auto* diskItem = new QTreeWidgetItem(tree_, {FromBytes(DiskNodeText(disk))});
    diskItem->setIcon(0, icon);
    diskItem->setData(0, DeviceRole, FromBytes(disk.name));
    diskItem->setData(0, DisplayNameRole, FromBytes(disk.model));
    diskItem->setData(0, UsableRole, disk.sizeBytes > 0);
    diskItem->setData(0, ImageRole, static_cast<int>(image));
    for (const PartitionInfo& part : disk.partitions) {
      auto* partItem = new QTreeWidgetItem(diskItem, {FromBytes(PartitionNodeText(disk, part))});
      partItem->setIcon(0, icon);
      partItem->setData(0, DeviceRole, FromBytes(part.name));
      partItem->setData(0, DisplayNameRole, FromBytes(part.name));
      partItem->setData(0, UsableRole, part.sectorCount > 0);
      partItem->setData(0, ImageRole, static_cast<int>(image));
    }
  }
  tree_->expandAll();
}

void DiskDumpDialog::SelectionChanged() {
  const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
  if (selected.isEmpty()) return;
  const QTreeWidgetItem* item = selected.first();
  ok_->setEnabled(item->data(0, UsableRole).toBool());
  device_ = item->data(0, DeviceRole).toString();
  displayName_ = item->data(0, DisplayNameRole).toString();
}

void DiskDumpDialog::accept() {
  if (!ok_->isEnabled()) return;
  try {
    request_ = MakeDiskDumpRequest(device_.toStdString(), displayName_.toStdString(), sector_->text().toStdString(),
                                   count_->text().toStdString());
  } catch (const EConvertError& e) {
    ShowDumpError(this, showError, QString::fromStdString(e.what()));
    return;
  }
  QDialog::accept();
}

}  // namespace sysdata
