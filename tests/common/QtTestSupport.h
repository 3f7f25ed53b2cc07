#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <memory>
#include <vector>

namespace testutil {

// The one QApplication of a test program.
inline QApplication& EnsureApplication() {
  static int argc = 1;
  static char name[] = "dvtests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Runs the events posted so far and those they post in turn (a signal that
// queues an update which queues another), as the event loop does before it
// waits for input.
inline void RunPostedEvents() {
  for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
}

// Answers the message boxes that come up, in order, with the given buttons,
// and records their captions and texts.
class MessageBoxAnswerer {
 public:
  struct Seen {
    QString caption;
    QString text;
  };

  explicit MessageBoxAnswerer(std::vector<QMessageBox::StandardButton> answers) : answers_(std::move(answers)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

  const std::vector<Seen>& seen() const { return seen_; }

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A new box may reuse the address of the last one, so mark each box answered.
    if (!box || !box->isVisible() || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    seen_.push_back({box->windowTitle(), box->text()});
    const QMessageBox::StandardButton answer = next_ < answers_.size() ? answers_[next_++] : QMessageBox::Ok;
    if (QAbstractButton* button = box->button(answer)) {
      button->click();
    } else {
      box->reject();
    }
  }

  std::vector<QMessageBox::StandardButton> answers_;
  size_t next_ = 0;
  std::vector<Seen> seen_;
  QTimer timer_;
};

}  // namespace testutil
