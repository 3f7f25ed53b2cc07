// Menus, tool bar and the idle update of their states.
#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

#include "editor/ui/EditorMenus.h"
#include "editor/ui/EditorWindow.h"
#include "engine/widget/EditorHexGrid.h"
#include "shell/ui/MainWindow.h"

namespace shell {

namespace {

// Icons come from the desktop's theme, with Qt's own pictures where the theme has none.
QIcon ThemeIcon(const QWidget* widget, const char* name, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QString::fromLatin1(name), widget->style()->standardIcon(fallback));
}

QAction* Named(QAction* action, const char* name) {
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

QAction* MainWindow::Action(const QString& objectName) const {
  return findChild<QAction*>(objectName);
}

void MainWindow::CreateActions() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  auto* actNew = Named(file->addAction(ThemeIcon(this, "document-new", QStyle::SP_FileIcon), tr("New"), this,
                                       &MainWindow::cmNew),
                       "cmNew");
  auto* actOpen = Named(file->addAction(ThemeIcon(this, "document-open", QStyle::SP_DialogOpenButton), tr("Open..."),
                                        QKeySequence(Qt::CTRL | Qt::Key_O), this, &MainWindow::cmOpen),
                        "cmOpen");
  Named(file->addAction(tr("Insert File..."), this, &MainWindow::mmInsertFileClick), "mmInsertFile");
  Named(file->addAction(tr("Append File..."), this, &MainWindow::mmAppendFileClick), "mmAppendFile");
  file->addSeparator();
  // Commands whose work comes with later features stay disabled until then.
  Named(file->addAction(tr("Compare File...")), "cmFileCompare")->setEnabled(false);
  file->addSeparator();
  auto* actSave = Named(file->addAction(ThemeIcon(this, "document-save", QStyle::SP_DialogSaveButton), tr("Save"),
                                        QKeySequence(Qt::CTRL | Qt::Key_S), this, &MainWindow::cmSave),
                        "cmSave");
  Named(file->addAction(tr("Save As..."), this, &MainWindow::cmSaveAs), "cmSaveAs");
  Named(file->addAction(tr("Save Selection As..."), this, &MainWindow::mmSaveSelectionAsClick), "mmSaveSelectionAs");
  file->addSeparator();
  QAction* memory = Named(file->addAction(tr("Memory...")), "cmMemoryDump");
  QAction* memorySeparator = file->addSeparator();
  QAction* disk = Named(file->addAction(tr("Disk...")), "cmDiskDump");
  QAction* diskSeparator = file->addSeparator();
  // The dump commands are offered only where their source exists.
  memory->setVisible(flags_.memoryDumpAvailable);
  memorySeparator->setVisible(flags_.memoryDumpAvailable);
  disk->setVisible(flags_.diskDumpAvailable);
  diskSeparator->setVisible(flags_.diskDumpAvailable);
  memory->setEnabled(false);
  disk->setEnabled(false);
  auto* actPrint = Named(file->addAction(ThemeIcon(this, "document-print", QStyle::SP_FileDialogDetailedView),
                                         tr("Print..."), QKeySequence(Qt::CTRL | Qt::Key_P)),
                         "cmPrint");
  actPrint->setEnabled(false);
  file->addSeparator();
  auto* actExit = Named(file->addAction(ThemeIcon(this, "application-exit", QStyle::SP_DialogCloseButton), tr("Exit"),
                                        this, &QWidget::close),
                        "cmExit");

  windowsMenu_ = menuBar()->addMenu(tr("&Windows"));
  QMenu* toolbox = windowsMenu_->addMenu(tr("Toolbox"));
  toolboxGroup_ = new QActionGroup(this);
  const char* sides[] = {"Left", "Right", "Hide"};
  for (int side = 0; side < 3; ++side) {
    QAction* item = toolbox->addAction(tr(sides[side]), this, [this, side] { cmToolbox(side); });
    item->setObjectName(QStringLiteral("cmToolbox%1").arg(side));
    item->setCheckable(true);
    toolboxGroup_->addAction(item);
  }
  windowsMenu_->addSeparator();
  auto* actCascade = Named(windowsMenu_->addAction(ThemeIcon(this, "window-duplicate", QStyle::SP_TitleBarNormalButton),
                                                   tr("&Cascade"), this, &MainWindow::cmCascade),
                           "cmCascade");
  auto* actTileH = Named(windowsMenu_->addAction(ThemeIcon(this, "view-split-top-bottom", QStyle::SP_ToolBarVerticalExtensionButton),
                                                 tr("Tile &Horizontally"), this, &MainWindow::cmTileHorizontally),
                         "cmTileHorizontally");
  auto* actTileV = Named(windowsMenu_->addAction(ThemeIcon(this, "view-split-left-right", QStyle::SP_ToolBarHorizontalExtensionButton),
                                                 tr("Tile &Vertically"), this, &MainWindow::cmTileVertically),
                         "cmTileVertically");
  windowsMenu_->addSeparator();
  // The window list follows the documents each time the menu opens.
  connect(windowsMenu_, &QMenu::aboutToShow, this, [this] {
    qDeleteAll(windowListActions_);
    windowListActions_.clear();
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    int number = 1;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
      QAction* item = windowsMenu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(sub->windowTitle()), this,
                                              [this, sub] { mdiArea_->setActiveSubWindow(sub); });
      item->setCheckable(true);
      item->setChecked(sub == active);
      windowListActions_ << item;
    }
  });

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  Named(help->addAction(tr("About..."), this, &MainWindow::cmAbout), "cmAbout");

  toolBar_ = addToolBar(tr("Tools"));
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  toolBar_->setMovable(false);
  toolBar_->addActions({actNew, actOpen, actSave, actPrint});
  toolBar_->addSeparator();
  toolBar_->addActions({actCascade, actTileH, actTileV});
  toolBar_->addSeparator();
  toolBar_->addAction(actExit);
  for (QAction* action : toolBar_->actions()) {
    if (QWidget* button = toolBar_->widgetForAction(action)) button->setCursor(Qt::PointingHandCursor);
  }
}

void MainWindow::UpdateCommandStates() {
  const bool anyDocument = !mdiArea_->subWindowList().isEmpty();
  for (const char* name : {"cmCascade", "cmTileHorizontally", "cmTileVertically"}) {
    Action(QString::fromLatin1(name))->setEnabled(anyDocument);
  }
  editor::EditorWindow* editor = ActiveEditor();
  const bool editorActive = editor != nullptr;
  for (const char* name : {"cmSave", "mmSaveSelectionAs", "cmFileCompare", "mmInsertFile", "mmAppendFile", "cmSaveAs",
                           "cmPrint"}) {
    Action(QString::fromLatin1(name))->setVisible(editorActive);
  }
  Action(QStringLiteral("cmSave"))->setEnabled(editorActive && editor->Hexed()->Modified());
  Action(QStringLiteral("mmSaveSelectionAs"))->setEnabled(editorActive && editor->Hexed()->SelCount() > 0);
  const int side = navigationPanel_->isHidden() ? 2 : dockWidgetArea(navigationPanel_) == Qt::LeftDockWidgetArea ? 0 : 1;
  toolboxGroup_->actions().at(side)->setChecked(true);
  for (editor::EditorWindow* e : EditorWindows()) e->ApplicationEventsIdle();
}

void MainWindow::MergeEditorMenus() {
  for (const QPointer<QAction>& menu : mergedMenus_) {
    if (menu) menuBar()->removeAction(menu);
  }
  mergedMenus_.clear();
  editor::EditorWindow* editor = ActiveEditor();
  if (!editor) return;
  for (QMenu* menu : {editor->Menus()->Edit(), editor->Menus()->Format(), editor->Menus()->Tools()}) {
    menuBar()->insertMenu(windowsMenu_->menuAction(), menu);
    mergedMenus_ << menu->menuAction();
  }
}

}  // namespace shell
