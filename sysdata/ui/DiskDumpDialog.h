#pragma once

#include <QDialog>
#include <functional>

#include "sysdata/core/DiskDumpRequest.h"

class QLineEdit;
class QPushButton;

namespace sysdata {

class DiskCatalog;
class DiskTree;

// "Disk Dump": the machine's disks with their partitions, and the sectors
// to write to a dump file. OK is offered once a disk or partition with a
// size is chosen; a start or count it refuses is shown and the dialog stays.
class DiskDumpDialog : public QDialog {
  Q_OBJECT

 public:
  // Refreshes the catalog (under the busy cursor) and lists it.
  explicit DiskDumpDialog(DiskCatalog& catalog, QWidget* parent = nullptr);

  const DiskDumpRequest& Request() const { return request_; }
  DiskTree* Tree() const { return tree_; }

  // Shows a refused input; empty: a message box captioned "Error".
  std::function<void(const QString&)> showError;

  void accept() override;

 private:
  void SelectionChanged();

  DiskTree* tree_;
  QLineEdit* sector_;
  QLineEdit* count_;
  QPushButton* ok_;
  QString device_;
  QString displayName_;
  DiskDumpRequest request_;
};

}  // namespace sysdata
