/*
 * Lists the disk catalog as a two-level tree and reports the user's choice from it. Fill refreshes
 * the catalog under a wait cursor, clears the tree, and adds a top-level item for each disk with a
 * child for each partition. Each item stores the device name, a name to show, a usable flag and
 * the image kind in custom data roles of column 0. The Chosen getters read those roles back from
 * the first selected item, and each selection change is passed on as choiceChanged.
 */
#include "sysdata/ui/DiskTree.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>

#include "sysdata/core/DiskCatalog.h"
#include "sysdata/core/DiskTreeText.h"

namespace sysdata {

namespace {

// The roles start at Qt::UserRole so they never collide with the text and icon data Qt keeps on
// the same item.
enum Role { DeviceRole = Qt::UserRole, DisplayNameRole, UsableRole, ImageRole };

// The busy cursor while the devices are looked at, taken back however that ends.
class BusyCursor {
 public:
  // Override cursors stack, so each push here is paired with exactly one pop in the destructor;
  // copying is deleted so that a pair can't be doubled, and the cursor comes back even if
  // RefreshData throws.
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
  // Reached only for a value outside the enumerators, which leaves the item with a null icon.
  return {};
}

QString FromBytes(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

DiskTree::DiskTree(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("Tree"));
  setHeaderHidden(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setMinimumSize(420, 220);
  // The one column is sized to its longest entry and not stretched, so long entries keep their
  // full text.
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  connect(this, &QTreeWidget::itemSelectionChanged, this, &DiskTree::choiceChanged);
}

void DiskTree::Fill(DiskCatalog& catalog) {
  BusyCursor busy;
  catalog.RefreshData();
  // Clearing first makes each Fill replace the list rather than add to it.
  clear();
  for (const DiskInfo& disk : catalog.Disks()) {
    const DiskImage image = DiskImageOf(disk);
    const QIcon icon = ImageIcon(style(), image);
    auto* diskItem = new QTreeWidgetItem(this, {FromBytes(DiskNodeText(disk))});
    diskItem->setIcon(0, icon);
    diskItem->setData(0, DeviceRole, FromBytes(disk.name));
    // A disk is shown by its model, but a partition is shown by its own name.
    diskItem->setData(0, DisplayNameRole, FromBytes(disk.model));
    // A disk is usable only with a nonzero byte size, and a partition only with a nonzero sector
    // count.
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
  expandAll();
}

QString DiskTree::ChosenDevice() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  // With nothing selected, all three getters give an empty name or false.
  return selected.isEmpty() ? QString() : selected.first()->data(0, DeviceRole).toString();
}

QString DiskTree::ChosenDisplayName() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? QString() : selected.first()->data(0, DisplayNameRole).toString();
}

bool DiskTree::ChosenUsable() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return !selected.isEmpty() && selected.first()->data(0, UsableRole).toBool();
}

}  // namespace sysdata
