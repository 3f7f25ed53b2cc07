#include "shell/ui/PrintProgressDialog.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/widget/PagePrinter.h"

namespace shell {

PrintProgressDialog::PrintProgressDialog(engine::HexGridWidget& grid, QPrinter& printer, int64_t first, int64_t last,
                                         QWidget* parent)
    : QDialog(parent), grid_(grid), printer_(printer), first_(first), last_(last) {
  setWindowTitle(tr("Printing..."));
  setObjectName(QStringLiteral("dlg_hex_Progress"));
  auto* layout = new QVBoxLayout(this);
  label_ = new QLabel(tr("From:"), this);
  label_->setObjectName(QStringLiteral("lbPrinting"));
  label_->setAlignment(Qt::AlignCenter);
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("ProgressBar1"));
  bar_->setMinimumWidth(300);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("Button2"));
  connect(cancel, &QPushButton::clicked, this, &PrintProgressDialog::reject);
  layout->addWidget(label_);
  layout->addWidget(bar_);
  layout->addWidget(cancel, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void PrintProgressDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (started_) return;
  started_ = true;
  // The job starts once the modal dialog is up, so Cancel can be seen.
  QTimer::singleShot(0, this, &PrintProgressDialog::RunPrintJob);
}

void PrintProgressDialog::reject() {
  // Esc and Cancel only flag the job; the loop ends the dialog.
  cancelled_ = true;
}

void PrintProgressDialog::RunPrintJob() {
  printer_.setDocName(QStringLiteral("Datavis Print Job"));
  QPainter painter;
  if (!painter.begin(&printer_)) {
    const QString target = printer_.outputFileName().isEmpty() ? printer_.printerName() : printer_.outputFileName();
    QMessageBox::critical(this, windowTitle(), tr("The print job could not be started on %1.").arg(target));
    done(QDialog::Rejected);
    return;
  }
  engine::PagePrinter pages(grid_, printer_);
  pages.beforeLine = [] { QApplication::processEvents(); };
  bar_->setRange(static_cast<int>(first_), static_cast<int>(last_));
  // The job's first page is open from the start, so at least one goes out.
  int64_t begun = 1;
  for (int64_t page = first_; page <= last_; ++page) {
    bar_->setValue(static_cast<int>(page));
    label_->setText(tr("Printing page %1 of %2").arg(page).arg(last_));
    QApplication::processEvents();
    if (cancelled_) break;
    try {
      pages.PrintPage(painter, page);
    } catch (const std::exception&) {
      // The pages printed so far are kept.
      break;
    }
    if (cancelled_) break;
    if (page != last_) {
      printer_.newPage();
      ++begun;
    }
  }
  if (cancelled_) {
    printer_.abort();
    painter.end();
    EndCancelledJob(begun);
    done(QDialog::Rejected);
    return;
  }
  painter.end();
  done(QDialog::Accepted);
}

void PrintProgressDialog::EndCancelledJob(int64_t pagesBegun) {
  const QString file = printer_.outputFileName();
  if (!file.isEmpty()) {
    // Ending the job wrote the pages done as a complete-looking document;
    // a cancelled file must not pass for the printout.
    if (QFile::exists(file) && !QFile::remove(file)) {
      QMessageBox::critical(this, windowTitle(),
                            tr("Printing was cancelled, but the unfinished file %1 could not be removed.").arg(file));
    }
    return;
  }
  // A printer job cannot be called back: the pages begun have gone out.
  QMessageBox::information(this, windowTitle(),
                           tr("Printing was cancelled. %1 of %2 pages had already gone to the printer.")
                               .arg(pagesBegun)
                               .arg(last_ - first_ + 1));
}

bool PrintPageRange(engine::HexGridWidget& grid, QPrinter& printer, int64_t first, int64_t last, QWidget* parent) {
  PrintProgressDialog dialog(grid, printer, first, last, parent);
  return dialog.exec() == QDialog::Accepted && !dialog.Cancelled();
}

}  // namespace shell
