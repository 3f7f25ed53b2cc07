/*
 * Builds the two option dialogs of the analysis commands. Each lays out its inputs in a form over
 * an OK/Cancel row and only hands back what was entered. The caller reads the values after exec()
 * returns Accepted. The string dialog returns ready StringSearchOptions. The date dialog returns
 * the tolerance as raw text, which its caller parses.
 */
#include "editor/ui/AnalysisDialogs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace editor {

namespace {

// OK is the default button, so Enter accepts; accepted and rejected close the dialog with the
// matching result.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

StringSearchDialog::StringSearchDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("String Search Options"));
  setObjectName(QStringLiteral("StringSearchDialog"));
  // The spin boxes start at the defaults of StringSearchOptions (5 and 1024), so the dialog and
  // the scan keep one set of values.
  const StringSearchOptions defaults;
  minLength_ = new QSpinBox(this);
  minLength_->setObjectName(QStringLiteral("seMin"));
  // The ranges are those given for the options: minimum 1 to 1024, maximum 1 to 4096.
  minLength_->setRange(1, 1024);
  minLength_->setValue(defaults.minLength);
  maxLength_ = new QSpinBox(this);
  maxLength_->setObjectName(QStringLiteral("seMax"));
  maxLength_->setRange(1, 4096);
  maxLength_->setValue(defaults.maxLength);
  nonAlphanumeric_ = new QCheckBox(tr("Can contain non-alphanumeric characters"), this);
  nonAlphanumeric_->setObjectName(QStringLiteral("cbxNonAlphanumeric"));
  auto* form = new QFormLayout;
  form->addRow(tr("Min string length:"), minLength_);
  form->addRow(tr("Max string length:"), maxLength_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(nonAlphanumeric_);
  layout->addWidget(OkCancel(this));
  minLength_->setFocus();
}

StringSearchOptions StringSearchDialog::Options() const {
  return {.minLength = minLength_->value(),
          .maxLength = maxLength_->value(),
          .nonAlphanumeric = nonAlphanumeric_->isChecked()};
}

DateSearchDialog::DateSearchDialog(QWidget* parent, const QDate& searched, int tolerance) : QDialog(parent) {
  setWindowTitle(tr("Datetime Analysis"));
  setObjectName(QStringLiteral("DateSearchDialog"));
  date_ = new QDateEdit(searched, this);
  date_->setObjectName(QStringLiteral("dtpDate"));
  date_->setCalendarPopup(true);
  // The date is shown in the system's short format, the format the inspector's dates use too.
  date_->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
  // A plain line edit that accepts any text; DateSearch rejects what does not parse as an integer.
  tolerance_ = new QLineEdit(QString::number(tolerance), this);
  tolerance_->setObjectName(QStringLiteral("edTolerance"));
  auto* form = new QFormLayout;
  form->addRow(tr("Searched date:"), date_);
  form->addRow(tr("Past Tolerance [yrs]:"), tolerance_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(OkCancel(this));
  date_->setFocus();
}

QDate DateSearchDialog::SearchedDate() const { return date_->date(); }

QString DateSearchDialog::ToleranceText() const { return tolerance_->text(); }

}  // namespace editor
