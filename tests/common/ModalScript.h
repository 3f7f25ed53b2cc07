#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

namespace testutil {

// Plays the user's part in the modal windows a command opens: each step acts
// on the next dialog that comes up, in order; a dialog without a step left is
// cancelled. Message boxes are recorded and answered with OK, so that a test
// never hangs on one.
class ModalScript {
 public:
  using Step = std::function<void(QWidget* modal)>;
  struct Seen {
    QString caption;
    QString text;
  };

  explicit ModalScript(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

  const std::vector<Seen>& boxes() const { return boxes_; }
  bool done() const { return steps_.empty(); }

  // Steps for the usual dialogs.
  static Step Type(const char* editName, const QString& text, Step then) {
    return [=](QWidget* modal) {
      if (auto* combo = modal->findChild<QComboBox*>(editName)) combo->setEditText(text);
      if (auto* line = modal->findChild<QLineEdit*>(editName)) line->setText(text);
      then(modal);
    };
  }
  static Step Check(const char* boxName, bool checked, Step then) {
    return [=](QWidget* modal) {
      modal->findChild<QCheckBox*>(boxName)->setChecked(checked);
      then(modal);
    };
  }
  static Step Click(const char* buttonName) {
    return [=](QWidget* modal) { modal->findChild<QAbstractButton*>(buttonName)->click(); };
  }
  static Step Accept() {
    return [](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); };
  }
  static Step Reject() {
    return [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); };
  }
  // The one-line prompts have no names of their own: their only edit gets the text.
  static Step Answer(const QString& text) {
    return [=](QWidget* modal) {
      modal->findChild<QLineEdit*>()->setText(text);
      static_cast<QDialog*>(modal)->accept();
    };
  }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // A new window may reuse the address of the last one, so mark each one handled.
    if (!modal || !modal->isVisible() || modal->property("scripted").toBool()) return;
    modal->setProperty("scripted", true);
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      boxes_.push_back({box->windowTitle(), box->text()});
      box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
    } else if (!steps_.empty()) {
      Step step = steps_.front();
      steps_.pop_front();
      step(modal);
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    }
  }

  std::deque<Step> steps_;
  std::vector<Seen> boxes_;
  QTimer timer_;
};

}  // namespace testutil
