#include "MainWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>

#include "CommandLine.h"
#include "ui/CalculatorFrame.h"
#include "EditorWindow.h"
#include "MPDatavisorEx.h"
#include "MessageHelpers.h"

Twnd_hex_Main::Twnd_hex_Main(shell::StartupFlags flags, QWidget* parent)
    : QMainWindow(parent), flags_(flags), mdiArea_(new QMdiArea(this)) {
  setWindowTitle(QStringLiteral("Orvane Hexadecimal Editor"));
  setObjectName(QStringLiteral("wnd_hex_Main"));
  mdiArea_->setViewMode(QMdiArea::SubWindowView);
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea_);
  // The designed client area of a first run.
  resize(791, 611);

  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(tr("New"), this, &Twnd_hex_Main::cmNew);
  file->addAction(tr("Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), this, &Twnd_hex_Main::cmOpen);
  file->addSeparator();
  actSave_ = file->addAction(tr("Save"), QKeySequence(Qt::CTRL | Qt::Key_S), this, &Twnd_hex_Main::cmSave);
  actSaveAs_ = file->addAction(tr("Save As..."), this, &Twnd_hex_Main::cmSaveAs);
  file->addSeparator();
  actMemory_ = file->addAction(tr("Memory..."));
  actDisk_ = file->addAction(tr("Disk..."));
  // The dump commands are offered only where their source exists; they act once built.
  actMemory_->setVisible(flags_.memoryDumpAvailable);
  actDisk_->setVisible(flags_.diskDumpAvailable);
  actMemory_->setEnabled(false);
  actDisk_->setEnabled(false);
  file->addSeparator();
  file->addAction(tr("Exit"), this, &QWidget::close);

  QMenu* windows = menuBar()->addMenu(tr("&Windows"));
  windows->addAction(tr("&Cascade"), mdiArea_, &QMdiArea::cascadeSubWindows);
  windows->addAction(tr("Tile &Horizontally"), mdiArea_, &QMdiArea::tileSubWindows);

  // The side panel with the calculator, 200 pixels wide, on the right at first.
  auto* navigationPanel = new QDockWidget(tr("Calculator"), this);
  navigationPanel->setObjectName(QStringLiteral("NavigationPanel"));
  navigationPanel->setFeatures(QDockWidget::DockWidgetMovable);
  navigationPanel->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  calculator_ = new calc::TfrmCalculator(navigationPanel);
  calculator_->CreateCalculator();
  navigationPanel->setWidget(calculator_);
  addDockWidget(Qt::RightDockWidgetArea, navigationPanel);
  resizeDocks({navigationPanel}, {200}, Qt::Horizontal);

  // Command states follow the documents whenever the event queue runs empty.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          &Twnd_hex_Main::UpdateCommandStates);
}

QList<Tmdi_hex_Editor*> Twnd_hex_Main::EditorWindows() const {
  QList<Tmdi_hex_Editor*> editors;
  for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
    if (auto* editor = qobject_cast<Tmdi_hex_Editor*>(sub->widget())) editors << editor;
  }
  return editors;
}

Tmdi_hex_Editor* Twnd_hex_Main::ActiveEditor() const {
  QMdiSubWindow* sub = mdiArea_->activeSubWindow();
  return sub ? qobject_cast<Tmdi_hex_Editor*>(sub->widget()) : nullptr;
}

Tmdi_hex_Editor* Twnd_hex_Main::CreateEditorWindow(const QString& caption, const QString& hint, int iconIndex) {
  auto* editor = new Tmdi_hex_Editor;
  editor->AskSaveName = [this] { return AskSaveName(); };
  QMdiSubWindow* sub = mdiArea_->addSubWindow(editor);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(caption);
  sub->setToolTip(hint);
  sub->setWindowIcon(iconIndex < 0 ? QIcon() : QApplication::windowIcon());
  sub->showMaximized();
  return editor;
}

void Twnd_hex_Main::OpenFileByName(const QString& path) {
  if (!shell::IsExistingFile(path.toStdString())) {
    ShowWarning(this, QStringLiteral("File %1 does not exists.").arg(path));
    return;
  }
  // The document window works with the full path, whatever form the name came in.
  const QFileInfo file(path);
  const QString fullPath = file.absoluteFilePath();
  Tmdi_hex_Editor* editor = CreateEditorWindow(file.fileName(), fullPath, 0);
  editor->LoadDocument(fullPath);
  openFolder_ = file.absolutePath();
}

void Twnd_hex_Main::OpenFileList(const QStringList& paths) {
  for (const QString& path : paths) OpenFileByName(path);
}

void Twnd_hex_Main::JvAppInstances1CmdLineReceived(const QStringList& lines) {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  Guarded([&] { OpenFileList(lines); });
}

void Twnd_hex_Main::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  // The command line is read once the window is on screen, from the event loop.
  QTimer::singleShot(0, this, &Twnd_hex_Main::FormShow);
}

void Twnd_hex_Main::FormShow() {
  std::vector<std::string> args;
  for (const QString& a : startupArguments_) args.push_back(a.toStdString());
  const std::vector<std::string> names = shell::JoinCommandLine(args, shell::IsExistingFile);
  QStringList paths;
  for (const std::string& n : names) paths << QString::fromStdString(n);
  Guarded([&] { OpenFileList(paths); });
}

void Twnd_hex_Main::closeEvent(QCloseEvent* event) {
  // Documents close last to first; Cancel in any save prompt stops the shutdown
  // and leaves the remaining windows open.
  const QList<QMdiSubWindow*> subs = mdiArea_->subWindowList(QMdiArea::CreationOrder);
  for (auto it = subs.crbegin(); it != subs.crend(); ++it) {
    if (!(*it)->close()) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

void Twnd_hex_Main::cmNew() {
  Guarded([&] { CreateEditorWindow(Tmdi_hex_Editor::kNewDocumentPath, Tmdi_hex_Editor::kNewDocumentPath, -1)->StartUntitled(); });
}

void Twnd_hex_Main::cmOpen() {
  if (Tmdi_hex_Editor* editor = ActiveEditor(); editor && editor->DocumentPath() != Tmdi_hex_Editor::kNewDocumentPath) {
    openFolder_ = QFileInfo(editor->DocumentPath()).absolutePath();
  }
  QFileDialog dialog(this, tr("Open"), openFolder_, tr("All files (*)"));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setFilter(dialog.filter() | QDir::Hidden);
  if (dialog.exec() != QDialog::Accepted) return;
  Guarded([&] { OpenFileList(dialog.selectedFiles()); });
}

QString Twnd_hex_Main::AskSaveName() {
  QFileDialog dialog(this, tr("Save As"), saveFolder_, tr("All files (*)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFilter(dialog.filter() | QDir::Hidden);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  saveFolder_ = dialog.directory().absolutePath();
  return dialog.selectedFiles().constFirst();
}

void Twnd_hex_Main::cmSave() {
  Tmdi_hex_Editor* editor = ActiveEditor();
  if (!editor) return;
  if (editor->DocumentPath().compare(Tmdi_hex_Editor::kNewDocumentPath, Qt::CaseInsensitive) == 0) {
    const QString name = AskSaveName();
    if (name.isEmpty()) return;
    Guarded([&] {
      editor->SaveDocument(name);
      editor->LoadDocument(name);
    });
    return;
  }
  Guarded([&] { editor->SaveDocument(editor->DocumentPath()); });
}

void Twnd_hex_Main::cmSaveAs() {
  Tmdi_hex_Editor* editor = ActiveEditor();
  if (!editor) return;
  const QString name = AskSaveName();
  if (!name.isEmpty()) Guarded([&] { editor->SaveDocument(name); });
}

void Twnd_hex_Main::UpdateCommandStates() {
  Tmdi_hex_Editor* editor = ActiveEditor();
  actSave_->setVisible(editor != nullptr);
  actSaveAs_->setVisible(editor != nullptr);
  actSave_->setEnabled(editor && editor->Hexed()->Modified());
  for (Tmdi_hex_Editor* e : EditorWindows()) e->HexedChange();
}

void Twnd_hex_Main::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    ShowApplicationError(this, QString::fromStdString(e.what()));
  }
}
