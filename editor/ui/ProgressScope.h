#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <string>

#include "engine/core/CopyWithProgress.h"

class QProgressDialog;
class QWidget;

namespace editor {

// Progress and Cancel for one long operation. The dialog appears only once
// the work has run for about half a second, so short loads and saves never
// flash a window or move the keyboard focus. Each operation starts with
// Cancel cleared; leaving the scope (normally or by an exception) closes the
// dialog before any error box can be shown, and gives the focus back to the
// widget that had it.
class ProgressScope {
 public:
  static constexpr int kShowAfterMs = 500;

  explicit ProgressScope(QWidget* parent, int showAfterMs = kShowAfterMs);
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

  // The hook to hand to the operation.
  engine::ProgressEvent Event();
  void Report(const std::string& label, int percent, bool& cancel);
  QProgressDialog* Dialog() const { return dialog_; }

 private:
  void Close();

  QWidget* parent_;
  QPointer<QWidget> focus_;
  QElapsedTimer clock_;
  int showAfterMs_;
  QProgressDialog* dialog_ = nullptr;
  bool cancelled_ = false;
};

}  // namespace editor
