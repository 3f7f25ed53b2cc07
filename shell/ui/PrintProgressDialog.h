#pragma once

#include <QDialog>

class QLabel;
class QPrinter;
class QProgressBar;

namespace engine {
class HexGridWidget;
}

namespace shell {

// Drives a print job page by page once it is shown; Cancel aborts the job
// before the next page (or line).
class PrintProgressDialog : public QDialog {
  Q_OBJECT

 public:
  PrintProgressDialog(engine::HexGridWidget& grid, QPrinter& printer, int64_t first, int64_t last,
                      QWidget* parent = nullptr);
  bool Cancelled() const { return cancelled_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void RunPrintJob();
  // A cancelled job leaves no file behind; a printer's user is told what went out.
  void EndCancelledJob(int64_t pagesBegun);

  engine::HexGridWidget& grid_;
  QPrinter& printer_;
  int64_t first_;
  int64_t last_;
  bool cancelled_ = false;
  bool started_ = false;
  QLabel* label_;
  QProgressBar* bar_;
};

// Prints pages first..last through the progress dialog; true when the job ran to its end.
bool PrintPageRange(engine::HexGridWidget& grid, QPrinter& printer, int64_t first, int64_t last, QWidget* parent);

}  // namespace shell
