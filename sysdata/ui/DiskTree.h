#pragma once

#include <QString>
#include <QTreeWidget>

namespace sysdata {

class DiskCatalog;

// The machine's disks with their partitions (kinds, sizes, loop devices with
// their backing files), as the disk dialogs list them. The choice is the
// selected entry, never merely the current one: the tree makes its first
// entry current when it takes the focus, which is no choice of the user's.
class DiskTree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit DiskTree(QWidget* parent = nullptr);

  // Refreshes the catalog (under the busy cursor) and lists it.
  void Fill(DiskCatalog& catalog);

  // The chosen disk or partition: its name ("sdb1"), its name to show, and
  // whether it has a size. Empty names while nothing is chosen.
  QString ChosenDevice() const;
  QString ChosenDisplayName() const;
  bool ChosenUsable() const;

 signals:
  void choiceChanged();
};

}  // namespace sysdata
