/*
 * Shows a progress dialog only after the operation has run showAfterMs, and carries its Cancel
 * back through the hook from Event. The constructor notes the focused widget and starts the clock.
 * Each Report may create the dialog, then updates it and sets cancel. The destructor closes the
 * dialog and gives back the focus.
 */
#include "editor/ui/ProgressScope.h"

#include <QApplication>
#include <QProgressDialog>
#include <QWidget>

namespace editor {

ProgressScope::ProgressScope(QWidget* parent, int showAfterMs)
    : parent_(parent), focus_(QApplication::focusWidget()), showAfterMs_(showAfterMs) {
  clock_.start();
}

ProgressScope::~ProgressScope() { Close(); }

engine::ProgressEvent ProgressScope::Event() {
  return [this](engine::ProgressKind, const std::string& label, int percent, bool& cancel) {
    Report(label, percent, cancel);
  };
}

void ProgressScope::Report(const std::string& label, int percent, bool& cancel) {
  // The dialog is made at most once and never for a finished report, so a 100 percent report at
  // 700 ms opens no window.
  if (!dialog_ && percent < 100 && clock_.elapsed() >= showAfterMs_) {
    dialog_ = new QProgressDialog(parent_);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    dialog_->setRange(0, 100);
    QObject::connect(dialog_, &QProgressDialog::canceled, dialog_, [this] { cancelled_ = true; });
    dialog_->show();
  }
  if (dialog_) {
    dialog_->setLabelText(QString::fromStdString(label));
    // setValue also runs the events that let the Cancel button be pressed.
    dialog_->setValue(percent);
    cancelled_ = cancelled_ || dialog_->wasCanceled();
  }
  // cancelled_ is never cleared, so every later report from this scope also asks the operation to
  // stop.
  cancel = cancelled_;
}

void ProgressScope::Close() {
  if (!dialog_) return;
  dialog_->hide();
  delete dialog_;
  dialog_ = nullptr;
  // A modal dialog took the focus; the widget that had it gets it back.
  if (focus_) {
    focus_->activateWindow();
    focus_->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace editor
