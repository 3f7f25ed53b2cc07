#include "shell/ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "calc/ui/CalculatorPanel.h"
#include "editor/ui/ChooseEditorDialog.h"
#include "editor/ui/EditorWindow.h"
#include "editor/ui/MessageHelpers.h"
#include "editor/ui/Notepad.h"
#include "editor/ui/NotepadPanel.h"
#include "editor/ui/ProgressScope.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/WarningText.h"
#include "engine/widget/ClipboardMime.h"
#include "engine/widget/EditorHexGrid.h"
#include "shell/core/CommandLine.h"
#include "shell/core/WindowTiling.h"
#include "shell/ui/FileNameBytes.h"
#include "shell/ui/RecentFilesMenu.h"
#include "shell/ui/WindowButtonBar.h"
#include "sysdata/core/DiskCatalog.h"
#include "sysdata/core/FileSource.h"
#include "sysdata/core/PhysicalMemoryReader.h"
#include "sysdata/core/SmbiosReader.h"
#include "sysdata/core/SystemSources.h"
#include "sysdata/ui/DiskDumpSequence.h"
#include "sysdata/ui/MemoryDumpSequence.h"
#include "sysdata/ui/OpenDiskDialog.h"

namespace shell {

namespace {

// Files dragged from a file manager onto the frame (outside a grid that takes
// drops itself) open as documents, after the drag has ended.
class FileDropFilter : public QObject {
 public:
  explicit FileDropFilter(MainWindow* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop) {
      return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    QStringList files;
    if (drop->mimeData()) {
      for (const std::string& name : engine::clipmime::FileListOf(*drop->mimeData())) files << NameText(name);
    }
    if (files.isEmpty()) {
      drop->ignore();
      return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop) {
      QTimer::singleShot(0, window_, [window = window_, files] { window->OpenForwardedFiles(files); });
    }
    return true;
  }

 private:
  MainWindow* window_;
};

}  // namespace

MainWindow::MainWindow(shell::StartupFlags flags, QWidget* parent)
    : QMainWindow(parent), flags_(flags), mdiArea_(new QMdiArea(this)) {
  setWindowTitle(QStringLiteral("Orvane Hexadecimal Editor"));
  setObjectName(QStringLiteral("wnd_hex_Main"));
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The window button bar sits across the top, under the tool bar, above the documents.
  auto* centre = new QWidget(this);
  auto* layout = new QVBoxLayout(centre);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  buttonBar_ = new WindowButtonBar(mdiArea_, centre);
  buttonBar_->SetAutoSize(true);
  buttonBar_->SetRegularButtonColor(QColor(226, 225, 219));
  buttonBar_->setContextMenuPolicy(Qt::CustomContextMenu);
  buttonBar_->hide();
  layout->addWidget(buttonBar_);
  layout->addWidget(mdiArea_);
  setCentralWidget(centre);
  connect(buttonBar_, &WindowButtonBar::WindowActivated, this, &MainWindow::FocusActiveGrid);
  connect(buttonBar_, &QWidget::customContextMenuRequested, this, &MainWindow::ShowWindowBarMenu);
  PlaceForFirstRun();
  AskSaveName = [this] { return RunSaveDialog(); };
  AskOpenNames = [this] { return RunOpenDialog(true); };
  const sysdata::SystemSources sources;
  memory_ = std::make_unique<sysdata::PhysicalMemoryReader>(sources.memory);
  smbios_ =
      std::make_unique<sysdata::SmbiosReader>(sources.firmwareTables, sysdata::FileSource::Opener(sources.memory));
  disks_ = std::make_unique<sysdata::DiskCatalog>(sources.sysfs, sources.devices);
  AskCompareName = [this] {
    const QStringList files = RunOpenDialog(false);
    return files.isEmpty() ? QString() : files.constFirst();
  };
  AskComparePartner = [this](const QStringList& paths) {
    editor::ChooseEditorDialog dialog(this, paths);
    return dialog.exec() == QDialog::Accepted ? dialog.ChosenIndex() : -1;
  };
  CreateActions();
  CreateWindowBarMenu();
  recentFiles_ = new RecentFilesMenu(fileMenu_, 10, this);
  recentFiles_->OnEntryChosen = [this](const QString& fileName, bool&) { OpenRecentFile(fileName); };
  recentFiles_->LoadList();
  CreateNavigationPanel();
  setAcceptDrops(true);
  installEventFilter(new FileDropFilter(this));
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, &MainWindow::MergeEditorMenus);
  // Command states follow the documents: which one is active, and what its window shows.
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, &MainWindow::ScheduleCommandStates);
  UpdateCommandStates();
}

MainWindow::~MainWindow() {
  // Closing the children while the frame is taken down must not reach its half-destroyed menus.
  disconnect(mdiArea_, nullptr, this, nullptr);
  disconnect(navigationPanel_, nullptr, this, nullptr);
  // Closed windows still waiting for deletion are no longer listed, but are still children.
  for (QMdiSubWindow* sub : mdiArea_->findChildren<QMdiSubWindow*>()) {
    disconnect(sub, nullptr, this, nullptr);
    if (sub->widget()) disconnect(sub->widget(), nullptr, this, nullptr);
  }
}

void MainWindow::ScheduleCommandStates() {
  if (commandStatesPending_) return;
  commandStatesPending_ = true;
  QMetaObject::invokeMethod(this, &MainWindow::UpdateCommandStates, Qt::QueuedConnection);
}

// A first run takes most of the screen, centred, so the grid, its character
// field and the status bar are all in view whatever the screen size.
void MainWindow::PlaceForFirstRun() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QSize size(std::min(available.width(), std::max(800, available.width() * 4 / 5)),
                   std::min(available.height(), std::max(600, available.height() * 4 / 5)));
  resize(size.boundedTo(available.size()));
  move(available.x() + (available.width() - width()) / 2, available.y() + (available.height() - height()) / 2);
}

void MainWindow::CreateNavigationPanel() {
  // The side panel with the calculator, 200 pixels wide, on the right at first.
  navigationPanel_ = new QDockWidget(tr("Calculator"), this);
  navigationPanel_->setObjectName(QStringLiteral("NavigationPanel"));
  navigationPanel_->setFeatures(QDockWidget::DockWidgetMovable);
  navigationPanel_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  calculator_ = new calc::CalculatorPanel(navigationPanel_);
  calculator_->CreateCalculator();
  navigationPanel_->setWidget(calculator_);
  addDockWidget(Qt::RightDockWidgetArea, navigationPanel_);
  resizeDocks({navigationPanel_}, {200}, Qt::Horizontal);
  connect(navigationPanel_, &QDockWidget::visibilityChanged, this, &MainWindow::ScheduleCommandStates);
  connect(navigationPanel_, &QDockWidget::dockLocationChanged, this, &MainWindow::ScheduleCommandStates);
}

QList<editor::EditorWindow*> MainWindow::EditorWindows() const {
  QList<editor::EditorWindow*> editors;
  for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
    if (auto* editor = qobject_cast<editor::EditorWindow*>(sub->widget())) editors << editor;
  }
  return editors;
}

editor::EditorWindow* MainWindow::ActiveEditor() const {
  // The current window stays known while the frame itself is not the active window.
  QMdiSubWindow* sub = mdiArea_->currentSubWindow();
  return sub ? qobject_cast<editor::EditorWindow*>(sub->widget()) : nullptr;
}

editor::EditorWindow* MainWindow::CreateEditorWindow(const QString& caption, const QString& hint, int iconIndex) {
  auto* editor = new editor::EditorWindow;
  editor->AskSaveName = [this] { return AskSaveName ? AskSaveName() : QString(); };
  // The notepad shares the frame's file dialogs, one file at a time.
  editor->ToolPanel()->Editor()->AskSaveName = editor->AskSaveName;
  editor->ToolPanel()->Editor()->AskOpenName = [this] {
    const QStringList files = RunOpenDialog(false);
    return files.isEmpty() ? QString() : files.constFirst();
  };
  // The sub-window follows its document's title, marked while modified.
  editor->SetCaption(caption);
  QMdiSubWindow* sub = mdiArea_->addSubWindow(editor);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setToolTip(hint);
  const QIcon icon = iconIndex < 0 ? QIcon() : QApplication::windowIcon();
  sub->setWindowIcon(icon);
  buttonBar_->AddWindow(sub, icon, hint);
  buttonBar_->SetCaption(sub, editor->Caption());
  // The button shows the document's name without the modified mark.
  connect(editor, &QWidget::windowTitleChanged, buttonBar_,
          [this, sub, editor] { buttonBar_->SetCaption(sub, editor->Caption()); });
  connect(editor, &editor::EditorWindow::stateShown, this, &MainWindow::ScheduleCommandStates);
  connect(sub, &QObject::destroyed, this, &MainWindow::ScheduleCommandStates);
  sub->showMaximized();
  editor->Grid()->setFocus(Qt::OtherFocusReason);
  return editor;
}

QString MainWindow::CannotOpenWarning(const QString& path) {
  const std::string bytes = NameBytes(path);
  if (shell::IsFolder(bytes)) return QStringLiteral("%1 is a folder, not a file.").arg(path);
  if (!shell::IsExistingFile(bytes)) return QStringLiteral("File %1 does not exists.").arg(path);
  return {};
}

bool MainWindow::OpenFileByName(const QString& path) {
  const QString warning = CannotOpenWarning(path);
  if (!warning.isEmpty()) {
    editor::ShowWarning(this, warning);
    return true;
  }
  return OpenExistingFile(path);
}

bool MainWindow::OpenExistingFile(const QString& path) {
  // The document window works with the full path, whatever form the name came in.
  const QFileInfo file(path);
  const QString fullPath = file.absoluteFilePath();
  // A FIFO or a character device is no document: say what it is (the
  // loader's own refusal would only say "Invalid argument"). Disks are.
  engine::CheckFileOrDisk(NameBytes(fullPath));
  editor::EditorWindow* editor = CreateEditorWindow(file.fileName(), fullPath, 0);
  try {
    editor->LoadDocument(fullPath);
  } catch (const engine::EOperationCancelled&) {
    // A window whose file did not load has nothing to show and must not offer
    // to save it; the user stopped the load, which needs no message.
    CloseFailedWindow(editor);
    return false;
  } catch (...) {
    CloseFailedWindow(editor);
    throw;
  }
  openFolder_ = file.absolutePath();
  recentFiles_->AddFile(fullPath);
  recentFiles_->SaveList();
  return true;
}

void MainWindow::OpenRecentFile(const QString& fileName) {
  Guarded([&] { OpenFileByName(fileName); });
  FocusActiveGrid();
}

void MainWindow::CloseFailedWindow(editor::EditorWindow* editor) {
  for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
    if (sub->widget() != editor) continue;
    const bool maximised = sub->isMaximized();
    mdiArea_->removeSubWindow(sub);
    sub->deleteLater();
    // The document that was in view before stays as it was shown.
    const QList<QMdiSubWindow*> rest = mdiArea_->subWindowList(QMdiArea::ActivationHistoryOrder);
    if (!rest.isEmpty()) {
      mdiArea_->setActiveSubWindow(rest.constLast());
      if (maximised) rest.constLast()->showMaximized();
      FocusActiveGrid();
    }
    return;
  }
}

void MainWindow::OpenFileList(const QStringList& paths) {
  for (const QString& path : paths) {
    if (!OpenFileByName(path)) return;
  }
}

void MainWindow::OpenForwardedFiles(const QStringList& lines) {
  pendingNames_.append(lines);
  OpenPendingNames();
}

// A message box or a load's progress dialog runs the event loop, and names
// forwarded meanwhile arrive inside it. They wait in the queue for the next
// batch instead of being opened there: opening them there would nest without
// limit (a loop of starts naming missing files overflowed the stack).
void MainWindow::OpenPendingNames() {
  if (openingNames_) return;
  const QScopedValueRollback<bool> busy(openingNames_, true);
  while (!pendingNames_.isEmpty()) {
    const QList<QStringList> batch = std::exchange(pendingNames_, {});
    // Back from an icon to the state it had: a maximised frame stays maximised.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    // The names that cannot be opened are told in one box per batch.
    std::vector<std::string> warnings;
    for (const QStringList& names : batch) {
      // A file that fails to load ends its own list, not the others.
      Guarded([&] {
        for (const QString& name : names) {
          const QString warning = CannotOpenWarning(name);
          if (warning.isEmpty()) {
            // A cancelled load ends its list too, without a message.
            if (!OpenExistingFile(name)) return;
          } else {
            warnings.push_back(warning.toStdString());
          }
        }
      });
    }
    if (!warnings.empty()) editor::ShowWarning(this, QString::fromStdString(engine::JoinWarnings(warnings)));
    FocusActiveGrid();
  }
}

void MainWindow::FocusActiveGrid() {
  if (editor::EditorWindow* editor = ActiveEditor()) editor->Grid()->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  // Stored settings first, then the command line.
  RestoreSettings();
  // The command line is read once the window is on screen, from the event loop.
  QTimer::singleShot(0, this, &MainWindow::OpenStartupFiles);
}

void MainWindow::OpenStartupFiles() {
  std::vector<std::string> args;
  for (const QString& a : startupArguments_) args.push_back(NameBytes(a));
  const std::vector<std::string> names = shell::JoinCommandLine(args, shell::IsExistingFile);
  QStringList paths;
  for (const std::string& n : names) paths << NameText(n);
  // Opened like a forwarded list, which may be waiting already.
  pendingNames_.append(paths);
  OpenPendingNames();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Settings are written before any document closes, whether or not the shutdown goes on.
  WriteSettings();
  // Documents close last to first; Cancel in any save prompt stops the shutdown
  // and leaves the remaining windows open.
  if (!buttonBar_->CloseAll()) {
    event->ignore();
    return;
  }
  event->accept();
}

void MainWindow::NewDocument() {
  Guarded([&] {
    CreateEditorWindow(editor::EditorWindow::kNewDocumentPath, editor::EditorWindow::kNewDocumentPath, -1)
        ->StartUntitled();
  });
}

void MainWindow::Open() {
  if (editor::EditorWindow* editor = ActiveEditor()) {
    // "<new>" has no folder and leaves the choice to the dialog.
    openFolder_ = editor->DocumentPath() == editor::EditorWindow::kNewDocumentPath
                      ? QString()
                      : QFileInfo(editor->DocumentPath()).absolutePath();
  }
  const QStringList files = AskOpenNames ? AskOpenNames() : QStringList();
  if (!files.isEmpty()) Guarded([&] { OpenFileList(files); });
}

QStringList MainWindow::RunOpenDialog(bool several) {
  QFileDialog dialog(this, tr("Open"), openFolder_, tr("All files (*)"));
  dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dialog.setFilter(dialog.filter() | QDir::Hidden);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString MainWindow::RunSaveDialog() {
  QFileDialog dialog(this, tr("Save As"), saveFolder_, tr("All files (*)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFilter(dialog.filter() | QDir::Hidden);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  saveFolder_ = dialog.directory().absolutePath();
  return dialog.selectedFiles().constFirst();
}

void MainWindow::Save() {
  editor::EditorWindow* editor = ActiveEditor();
  if (!editor) return;
  if (editor->DocumentPath().compare(editor::EditorWindow::kNewDocumentPath, Qt::CaseInsensitive) == 0) {
    const QString name = AskSaveName ? AskSaveName() : QString();
    if (name.isEmpty()) return;
    Guarded([&] { editor->SaveDocumentAs(name); });
    return;
  }
  Guarded([&] { editor->SaveDocument(editor->DocumentPath()); });
}

void MainWindow::SaveAs() {
  editor::EditorWindow* editor = ActiveEditor();
  if (!editor) return;
  const QString name = AskSaveName ? AskSaveName() : QString();
  if (!name.isEmpty()) Guarded([&] { editor->SaveDocumentAs(name); });
}

void MainWindow::InsertFile() {
  editor::EditorWindow* editor = ActiveEditor();
  const QStringList files = editor ? RunOpenDialog(false) : QStringList();
  if (!files.isEmpty()) Guarded([&] { editor->InsertFile(files.constFirst()); });
}

void MainWindow::AppendFile() {
  editor::EditorWindow* editor = ActiveEditor();
  const QStringList files = editor ? RunOpenDialog(false) : QStringList();
  if (!files.isEmpty()) Guarded([&] { editor->AppendFile(files.constFirst()); });
}

void MainWindow::CompareFile() {
  editor::EditorWindow* active = ActiveEditor();
  if (!active) return;
  const QList<editor::EditorWindow*> editors = EditorWindows();
  editor::EditorWindow* partner = nullptr;
  if (editors.size() == 1) {
    const QString name = AskCompareName ? AskCompareName() : QString();
    if (name.isEmpty()) return;
    Guarded([&] { OpenFileByName(name); });
    // Paths are compared exactly: two names that differ in case are two files here.
    const QString fullPath = QFileInfo(name).absoluteFilePath();
    for (editor::EditorWindow* e : EditorWindows()) {
      if (e != active && e->DocumentPath() == fullPath) {
        partner = e;
        break;
      }
    }
  } else if (editors.size() == 2) {
    partner = editors[0] == active ? editors[1] : editors[0];
  } else {
    QList<editor::EditorWindow*> others = editors;
    others.removeOne(active);
    QStringList paths;
    for (const editor::EditorWindow* e : others) paths << e->DocumentPath();
    const int chosen = AskComparePartner ? AskComparePartner(paths) : -1;
    if (chosen >= 0 && chosen < others.size()) partner = others[chosen];
  }
  if (partner) {
    active->SetComparePartner(partner);
    partner->SetComparePartner(active);
    TileHorizontally();
  }
  FocusActiveGrid();
}

// What the dump sequences need from this window: its progress window and message boxes.
sysdata::DumpContext MainWindow::DumpContextHere() {
  sysdata::DumpContext context;
  context.parent = this;
  context.withProgress = [this](const std::function<void(const engine::ProgressEvent&)>& work) {
    editor::ProgressScope progress(this);
    work(progress.Event());
  };
  context.showError = [this](const QString& text) { editor::ShowError(this, text); };
  context.showInformation = [this](const QString& text) { editor::ShowInformation(this, text); };
  return context;
}

void MainWindow::MemoryDump() {
  Guarded([&] {
    const auto dump = sysdata::RunMemoryDump(*memory_, *smbios_, DumpContextHere());
    if (!dump) return;
    if (!OpenFileByName(dump->path)) return;
    // An SMBIOS dump comes with the list of its structures, which makes the bytes readable.
    editor::EditorWindow* opened = ActiveEditor();
    if (opened && !dump->notes.isEmpty()) opened->ToolPanel()->AppendResults(dump->notes);
  });
  FocusActiveGrid();
}

void MainWindow::DiskDump() {
  Guarded([&] {
    if (const auto path = sysdata::RunDiskDump(*disks_, DumpContextHere())) OpenFileByName(*path);
  });
  FocusActiveGrid();
}

void MainWindow::OpenDisk() {
  Guarded([&] {
    if (const auto path = sysdata::ChooseDiskToOpen(*disks_, this)) OpenFileByName(*path);
  });
  FocusActiveGrid();
}

void MainWindow::SaveSelectionAs() {
  editor::EditorWindow* editor = ActiveEditor();
  const QString name = editor && AskSaveName ? AskSaveName() : QString();
  if (!name.isEmpty()) Guarded([&] { editor->SaveSelectionAs(name); });
}

void MainWindow::PlaceToolbox(ToolboxSide side) {
  if (side == ToolboxSide::Hidden) {
    navigationPanel_->hide();
    return;
  }
  addDockWidget(side == ToolboxSide::Left ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea, navigationPanel_);
  navigationPanel_->show();
  resizeDocks({navigationPanel_}, {200}, Qt::Horizontal);
}

void MainWindow::Cascade() {
  for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
    if (sub->isMaximized() || sub->isMinimized()) sub->showNormal();
  }
  mdiArea_->cascadeSubWindows();
}

void MainWindow::TileHorizontally() { Tile(true); }

void MainWindow::TileVertically() { Tile(false); }

void MainWindow::Tile(bool oneAboveTheOther) {
  QList<QMdiSubWindow*> subs;
  for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
    if (!sub->isMinimized()) subs << sub;
  }
  const QRect area = mdiArea_->viewport()->rect();
  const auto rects =
      shell::TileStripes(static_cast<int>(subs.size()), {area.x(), area.y(), area.width(), area.height()},
                         oneAboveTheOther ? shell::TileDirection::Horizontal : shell::TileDirection::Vertical);
  for (int i = 0; i < subs.size(); ++i) {
    subs[i]->showNormal();
    subs[i]->setGeometry(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
  }
}

void MainWindow::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    editor::ShowApplicationError(this, QString::fromStdString(e.what()));
  }
}

}  // namespace shell
