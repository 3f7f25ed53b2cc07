#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace editor {

// The program's message boxes, with their fixed captions.
void ShowWarning(QWidget* parent, const QString& text);  // "Warning", OK
void ShowError(QWidget* parent, const QString& text);    // "Error", OK
void ShowInformation(QWidget* parent, const QString& text);  // "Information", OK
// "Confirmation" with Yes, No and Cancel.
QMessageBox::StandardButton AskConfirmation(QWidget* parent, const QString& text);
// "Confirmation" with Yes and No; true for Yes.
bool AskYesNo(QWidget* parent, const QString& text);

// The box for a failure that no command handled, captioned with the application title.
void ShowApplicationError(QWidget* parent, const QString& text);

}  // namespace editor
