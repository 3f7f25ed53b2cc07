#include "EditorWindow.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QProgressDialog>
#include <QStatusBar>
#include <QVBoxLayout>

#include "MPDatavisorEx.h"
#include "MessageHelpers.h"

Tmdi_hex_Editor::Tmdi_hex_Editor(QWidget* parent)
    : QWidget(parent), hexed_(new TMPDatavisorEx(this)), statusBar_(new QStatusBar(this)) {
  modifiedPanel_ = new QLabel(statusBar_);
  modifiedPanel_->setMinimumWidth(70);
  modifiedPanel_->setAlignment(Qt::AlignCenter);
  pathPanel_ = new QLabel(statusBar_);
  statusBar_->addWidget(modifiedPanel_);
  statusBar_->addWidget(pathPanel_, 1);
  statusBar_->setSizeGripEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(hexed_, 1);
  layout->addWidget(statusBar_);

  // The form's settings of the control (several are restored from the stored settings later).
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(11);
  hexed_->setFont(font);
  hexed_->SetBytesPerRow(16);
  hexed_->SetShowRuler(true);
  hexed_->SetFocusFrame(false);
  hexed_->SetShowPositionIfNotFocused(true);

  hexed_->OnProgress = [this](engine::TMPHProgressKind, const std::string& name, int percent, bool& cancel) {
    ShowProgress(name, percent, cancel);
  };
  AskSaveName = [this] { return QFileDialog::getSaveFileName(this, tr("Save As"), QString(), tr("All files (*)")); };
}

Tmdi_hex_Editor::~Tmdi_hex_Editor() = default;

void Tmdi_hex_Editor::StartUntitled() {
  documentPath_ = kNewDocumentPath;
  hexed_->NewDocument(kNewDocumentPath.toStdString());
  HexedChange();
}

void Tmdi_hex_Editor::LoadDocument(const QString& path) {
  documentPath_ = path;
  hexed_->LoadFromFile(path.toStdString());
  pathPanel_->setText(path);
  HexedChange();
}

void Tmdi_hex_Editor::SaveDocument(const QString& path) {
  hexed_->SaveToFile(path.toStdString(), true);
  HexedChange();
}

bool Tmdi_hex_Editor::ConfirmSave() {
  if (!hexed_->Modified()) return true;
  const QString fileName = QString::fromStdString(hexed_->FileName());
  switch (AskConfirmation(this, QStringLiteral("Save changes to file ") + fileName + QStringLiteral("?"))) {
    case QMessageBox::No:
      return true;
    case QMessageBox::Yes:
      break;
    default:
      return false;
  }
  // An untitled document has no file to write to yet: ask for one, as Save does.
  QString target = fileName;
  if (documentPath_ == kNewDocumentPath && fileName == kNewDocumentPath) {
    target = AskSaveName ? AskSaveName() : QString();
    if (target.isEmpty()) return false;
  }
  try {
    SaveDocument(target);
  } catch (const std::exception& e) {
    ShowApplicationError(this, QString::fromStdString(e.what()));
    return false;
  }
  return true;
}

void Tmdi_hex_Editor::HexedChange() {
  modifiedPanel_->setText(hexed_->Modified() ? QStringLiteral("Modified") : QString());
}

void Tmdi_hex_Editor::closeEvent(QCloseEvent* event) {
  if (ConfirmSave()) {
    event->accept();
  } else {
    event->ignore();
  }
}

// Long loads and saves get a progress window with Cancel; short ones finish
// before it would appear.
void Tmdi_hex_Editor::ShowProgress(const std::string& name, int percent, bool& cancel) {
  if (!progress_) {
    progress_ = new QProgressDialog(this);
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(500);
    progress_->setAutoClose(true);
    progress_->setRange(0, 100);
  }
  progress_->setLabelText(QString::fromStdString(name));
  progress_->setValue(percent);
  cancel = progress_->wasCanceled();
  if (percent >= 100 || cancel) progress_->reset();
}
