#include "shell/ui/GuardedApplication.h"

#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <exception>

namespace shell {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "datavis: %s\n", error.what());
    // One box at a time: painting behind it may fail the same way again.
    if (!reporting_) {
      reporting_ = true;
      const QString text = QString::fromUtf8(error.what());
      QTimer::singleShot(0, this, [this, text] {
        QMessageBox::warning(activeWindow(), applicationDisplayName(), text);
        reporting_ = false;
      });
    }
    return false;
  }
}

}  // namespace shell
