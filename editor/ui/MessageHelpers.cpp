/*
 * Thin wrappers around QMessageBox's static boxes, each modal to parent with a fixed caption and
 * button set; only the asking ones return the answer.
 */
#include "editor/ui/MessageHelpers.h"

#include <QApplication>

namespace editor {

void ShowWarning(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QStringLiteral("Warning"), text, QMessageBox::Ok);
}

void ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QStringLiteral("Error"), text, QMessageBox::Ok);
}

void ShowInformation(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, QStringLiteral("Information"), text, QMessageBox::Ok);
}

QMessageBox::StandardButton AskConfirmation(QWidget* parent, const QString& text) {
  // Yes is the default button, so Enter answers Yes. Cancel comes back as its own button so
  // callers can abort.
  return QMessageBox::question(parent, QStringLiteral("Confirmation"), text,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
}

bool AskYesNo(QWidget* parent, const QString& text) {
  // No is the default here, so pressing Enter declines.
  return QMessageBox::question(parent, QStringLiteral("Confirmation"), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

void ShowApplicationError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

}  // namespace editor
