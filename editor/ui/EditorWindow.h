#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressDialog;
class QStatusBar;
class TMPDatavisorEx;

// The document window: one hex-grid control with its status bar.
class Tmdi_hex_Editor : public QWidget {
  Q_OBJECT

 public:
  inline static const QString kNewDocumentPath = QStringLiteral("<new>");

  explicit Tmdi_hex_Editor(QWidget* parent = nullptr);
  ~Tmdi_hex_Editor() override;

  TMPDatavisorEx* Hexed() const { return hexed_; }
  const QString& DocumentPath() const { return documentPath_; }

  void StartUntitled();
  // Loads the file at path; the engine's errors propagate.
  void LoadDocument(const QString& path);
  void SaveDocument(const QString& path);
  // Asks to save a modified document. False when the user cancelled (or the
  // save failed), which aborts whatever asked.
  bool ConfirmSave();
  // Status panel 0: "Modified" or nothing.
  void HexedChange();

  // Chooses the file name for an untitled document; empty when cancelled.
  // Replaceable so that the main window can offer its shared save dialog.
  std::function<QString()> AskSaveName;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowProgress(const std::string& name, int percent, bool& cancel);

  TMPDatavisorEx* hexed_;
  QStatusBar* statusBar_;
  QLabel* modifiedPanel_;
  QLabel* pathPanel_;
  QProgressDialog* progress_ = nullptr;
  QString documentPath_;
};
