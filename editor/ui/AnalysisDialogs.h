#pragma once

#include <QDate>
#include <QDialog>

#include "editor/core/StringScan.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;

namespace editor {

// "String Search Options": the lengths of the runs to list and whether they
// may hold other characters than blanks, digits, ":" and letters.
class StringSearchDialog : public QDialog {
  Q_OBJECT

 public:
  explicit StringSearchDialog(QWidget* parent);
  StringSearchOptions Options() const;

 private:
  QSpinBox* minLength_;
  QSpinBox* maxLength_;
  QCheckBox* nonAlphanumeric_;
};

// "Datetime Analysis": the searched date and the years before it.
class DateSearchDialog : public QDialog {
  Q_OBJECT

 public:
  DateSearchDialog(QWidget* parent, const QDate& searched, int tolerance);
  QDate SearchedDate() const;
  // The tolerance as typed; the caller reads it as an integer.
  QString ToleranceText() const;

 private:
  QDateEdit* date_;
  QLineEdit* tolerance_;
};

}  // namespace editor
