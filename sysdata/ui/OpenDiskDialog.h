#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QPushButton;

namespace sysdata {

class DiskCatalog;
class DiskTree;

// "Open Disk": the disks and partitions of the machine, one of which opens
// as a document. OK is offered once one with a size is chosen.
class OpenDiskDialog : public QDialog {
  Q_OBJECT

 public:
  // Refreshes the catalog (under the busy cursor) and lists it.
  explicit OpenDiskDialog(DiskCatalog& catalog, QWidget* parent = nullptr);

  DiskTree* Tree() const { return tree_; }
  // The device node of the chosen entry ("/dev/sdb1"); empty without one.
  QString ChosenPath() const;

 private:
  DiskCatalog& catalog_;
  DiskTree* tree_;
  QPushButton* ok_;
};

// Shows the dialog; the device node to open, or nothing when cancelled.
std::optional<QString> ChooseDiskToOpen(DiskCatalog& catalog, QWidget* parent);

}  // namespace sysdata
