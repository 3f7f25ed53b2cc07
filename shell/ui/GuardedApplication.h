#pragma once

#include <QApplication>

namespace shell {

// The application object. An error that escapes an event handler (a file
// that became unreadable under an open document, say) is reported instead of
// ending the program with every other unsaved document.
class GuardedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  bool reporting_ = false;
};

}  // namespace shell
