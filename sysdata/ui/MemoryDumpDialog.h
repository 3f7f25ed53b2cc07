#pragma once

#include <QDialog>
#include <functional>

#include "sysdata/core/MemoryDumpRequest.h"

class QLineEdit;
class QRadioButton;

namespace sysdata {

// "Memory Dump": which memory to write to a dump file. OK checks the
// custom start and size; when they are not numbers the dialog says so and
// stays open.
class MemoryDumpDialog : public QDialog {
  Q_OBJECT

 public:
  // smbiosFound offers "System Management BIOS", whose range is the table's.
  MemoryDumpDialog(bool smbiosFound, uint64_t smbiosTableAddress, uint64_t smbiosTableLength,
                   QWidget* parent = nullptr);

  const MemoryDumpRequest& Request() const { return request_; }
  MemoryRegion SelectedRegion() const;

  // Shows a refused input; empty: a message box captioned "Error".
  std::function<void(const QString&)> showError;

  void accept() override;

 private:
  void UpdateCustomFields();

  QRadioButton* bios_;
  QRadioButton* smbios_;
  QRadioButton* videoBios_;
  QRadioButton* custom_;
  QLineEdit* start_;
  QLineEdit* size_;
  uint64_t smbiosAddress_;
  uint64_t smbiosLength_;
  MemoryDumpRequest request_;
};

}  // namespace sysdata
