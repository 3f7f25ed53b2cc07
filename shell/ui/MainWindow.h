#pragma once

#include <QMainWindow>
#include <QStringList>

#include "StartupFlags.h"

class QAction;
class QFileDialog;
class QMdiArea;
class QMdiSubWindow;
class Tmdi_hex_Editor;
namespace calc {
class TfrmCalculator;
}

// The MDI frame holding every document window.
class Twnd_hex_Main : public QMainWindow {
  Q_OBJECT

 public:
  explicit Twnd_hex_Main(shell::StartupFlags flags, QWidget* parent = nullptr);

  // The single way to open an existing file as a document.
  void OpenFileByName(const QString& path);
  void OpenFileList(const QStringList& paths);
  Tmdi_hex_Editor* CreateEditorWindow(const QString& caption, const QString& hint, int iconIndex);

  // Arguments of this start (without the program name), opened when the window is first shown.
  void SetStartupArguments(const QStringList& arguments) { startupArguments_ = arguments; }
  // Handler of a command line forwarded by a later start.
  void JvAppInstances1CmdLineReceived(const QStringList& lines);

  QMdiArea* MdiArea() const { return mdiArea_; }
  QList<Tmdi_hex_Editor*> EditorWindows() const;
  Tmdi_hex_Editor* ActiveEditor() const;
  const shell::StartupFlags& Flags() const { return flags_; }
  calc::TfrmCalculator* Calculator() const { return calculator_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormShow();
  void cmNew();
  void cmOpen();
  void cmSave();
  void cmSaveAs();
  void UpdateCommandStates();
  // Runs a command; a failure it did not handle goes to the application's error box.
  void Guarded(const std::function<void()>& command);
  QString AskSaveName();

  shell::StartupFlags flags_;
  QMdiArea* mdiArea_;
  QStringList startupArguments_;
  bool shownOnce_ = false;
  QString openFolder_;
  QString saveFolder_;
  calc::TfrmCalculator* calculator_ = nullptr;
  QAction* actSave_ = nullptr;
  QAction* actSaveAs_ = nullptr;
  QAction* actMemory_ = nullptr;
  QAction* actDisk_ = nullptr;
};
