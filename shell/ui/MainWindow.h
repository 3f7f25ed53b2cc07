#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "shell/core/StartupFlags.h"

class QAction;
class QDockWidget;
class QMdiArea;
class QMenu;
class QSettings;
class QToolBar;
class QMdiSubWindow;
namespace editor {
class EditorWindow;
}

namespace calc {
class CalculatorPanel;
}

namespace sysdata {
struct DumpContext;
class DiskCatalog;
class PhysicalMemoryReader;
class SmbiosReader;
}  // namespace sysdata

namespace shell {

// Where the side panel with the calculator sits.
enum class ToolboxSide { Left, Right, Hidden };

// The frame's commands, each a typed action. Object names ("cmSave", ...)
// stay for reading the menus, never for looking an action up.
struct MainCommands {
  QAction* newDocument = nullptr;
  QAction* open = nullptr;
  QAction* insertFile = nullptr;
  QAction* appendFile = nullptr;
  QAction* fileCompare = nullptr;
  QAction* save = nullptr;
  QAction* saveAs = nullptr;
  QAction* saveSelectionAs = nullptr;
  QAction* memoryDump = nullptr;
  QAction* diskDump = nullptr;
  QAction* openDisk = nullptr;
  QAction* print = nullptr;
  QAction* exit = nullptr;
  QAction* toolboxLeft = nullptr;
  QAction* toolboxRight = nullptr;
  QAction* toolboxHidden = nullptr;
  QAction* cascade = nullptr;
  QAction* tileHorizontally = nullptr;
  QAction* tileVertically = nullptr;
  QAction* closeDocument = nullptr;
  QAction* nextDocument = nullptr;
  QAction* previousDocument = nullptr;
  QAction* about = nullptr;
};

// The context menu of the window button bar; it acts on the window whose
// button was pressed last.
struct WindowBarCommands {
  QMenu* menu = nullptr;
  QAction* title = nullptr;
  QAction* restore = nullptr;
  QAction* minimize = nullptr;
  QAction* maximize = nullptr;
  QAction* minimizeAll = nullptr;
  QAction* closeAll = nullptr;
  QAction* close = nullptr;
};

class RecentFilesMenu;
class WindowButtonBar;

// The MDI frame holding every document window.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(shell::StartupFlags flags, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The single way to open an existing file as a document. False when the
  // user cancelled the load (the window is gone, nothing is said); a name
  // that cannot be opened is told in a warning.
  bool OpenFileByName(const QString& path);
  void OpenFileList(const QStringList& paths);
  editor::EditorWindow* CreateEditorWindow(const QString& caption, const QString& hint, int iconIndex);

  // Arguments of this start (without the program name), opened when the window is first shown.
  void SetStartupArguments(const QStringList& arguments) { startupArguments_ = arguments; }
  // Handler of a command line forwarded by a later start.
  void OpenForwardedFiles(const QStringList& lines);

  // File commands.
  void NewDocument();
  void Open();
  void Save();
  void SaveAs();
  void InsertFile();
  void AppendFile();
  void SaveSelectionAs();
  // Pairs the active document with another one for file compare: with one
  // document a file is opened for it, with two the other one is taken, with
  // more the user chooses. The pair is tiled one above the other.
  void CompareFile();
  // Snapshots of physical memory and of disk sectors, opened as documents.
  void MemoryDump();
  void DiskDump();
  // Opens a disk or partition chosen from the machine's list as a document.
  void OpenDisk();
  // Windows commands.
  void PlaceToolbox(ToolboxSide side);
  void Cascade();
  void TileHorizontally();
  void TileVertically();
  void ShowAbout();
  // Brings the commands in line with the documents; runs once per event-loop
  // turn after the active document, its state or the toolbox changed.
  void UpdateCommandStates();
  // Shows the active document window's Edit, Format and Tools menus between File and Windows.
  void MergeEditorMenus();

  // The shared file dialogs: a file to save to, files to open (empty when cancelled).
  // Replaceable so that tests can answer them.
  std::function<QString()> AskSaveName;
  std::function<QStringList()> AskOpenNames;
  // The file to compare with, when only one document is open.
  std::function<QString()> AskCompareName;
  // The document window to compare with among several, by its place in the
  // given list of paths; -1 when cancelled.
  std::function<int(const QStringList& paths)> AskComparePartner;

  QMdiArea* MdiArea() const { return mdiArea_; }
  QList<editor::EditorWindow*> EditorWindows() const;
  editor::EditorWindow* ActiveEditor() const;
  const shell::StartupFlags& Flags() const { return flags_; }
  calc::CalculatorPanel* Calculator() const { return calculator_; }
  QDockWidget* NavigationPanel() const { return navigationPanel_; }
  const MainCommands& Commands() const { return commands_; }
  const WindowBarCommands& BarCommands() const { return barCommands_; }
  RecentFilesMenu* RecentFiles() const { return recentFiles_; }
  WindowButtonBar* ButtonBar() const { return buttonBar_; }
  // Opens the window button bar's context menu at a point of the bar.
  void ShowWindowBarMenu(const QPoint& barPoint);
  const QString& OpenFolder() const { return openFolder_; }
  const QString& SaveFolder() const { return saveFolder_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateActions();
  void CreateNavigationPanel();
  void CreateWindowBarMenu();
  void OpenRecentFile(const QString& fileName);
  // The window of the button pressed last on the bar, or none.
  QMdiSubWindow* BarTarget() const;
  void PlaceForFirstRun();
  void ScheduleCommandStates();
  void FocusActiveGrid();
  // Brings a document to the front (an icon restored) and gives it the keyboard.
  void ActivateDocument(QMdiSubWindow* sub);
  // Gives the keyboard to the document the user sees, and makes it the active one.
  void KeyboardToDocumentInView();
  void StepDocument(int step);
  void OpenStartupFiles();
  // The warning that says why path cannot be opened as a document; empty when it can.
  static QString CannotOpenWarning(const QString& path);
  // OpenFileByName for a path that CannotOpenWarning accepts.
  bool OpenExistingFile(const QString& path);
  // Opens the queued lists of names, a batch at a time (see the .cpp).
  void OpenPendingNames();
  void RestoreSettings();
  void WriteSettings();
  void Tile(bool oneAboveTheOther);
  void CloseFailedWindow(editor::EditorWindow* editor);
  // Runs a command; a failure it did not handle goes to the application's error box.
  void Guarded(const std::function<void()>& command);
  sysdata::DumpContext DumpContextHere();
  QString RunSaveDialog();
  QStringList RunOpenDialog(bool several);

  shell::StartupFlags flags_;
  QMdiArea* mdiArea_;
  QDockWidget* navigationPanel_ = nullptr;
  calc::CalculatorPanel* calculator_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* windowsMenu_ = nullptr;
  MainCommands commands_;
  WindowBarCommands barCommands_;
  RecentFilesMenu* recentFiles_ = nullptr;
  // The machine's memory, firmware tables and disks, read for the dump commands.
  std::unique_ptr<sysdata::PhysicalMemoryReader> memory_;
  std::unique_ptr<sysdata::SmbiosReader> smbios_;
  std::unique_ptr<sysdata::DiskCatalog> disks_;
  WindowButtonBar* buttonBar_ = nullptr;
  QList<QAction*> windowListActions_;
  QList<QPointer<QAction>> mergedMenus_;
  QStringList startupArguments_;
  QList<QStringList> pendingNames_;
  bool openingNames_ = false;
  bool shownOnce_ = false;
  bool commandStatesPending_ = false;
  QString openFolder_;
  QString saveFolder_;
};

}  // namespace shell
