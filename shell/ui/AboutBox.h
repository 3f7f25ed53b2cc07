#pragma once

#include <QDialog>

namespace shell {

// The modal about box: icon, product name, version and description, the
// operating system and the installed physical memory.
class AboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace shell
