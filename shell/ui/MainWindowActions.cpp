// Menus, tool bar and the update of their states.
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
#include "shell/ui/PrintPreviewDialog.h"
#include "shell/ui/WindowButtonBar.h"

namespace shell {

namespace {

// Icons come from the desktop's theme, with Qt's own pictures where the theme has none.
QIcon ThemeIcon(const QWidget* widget, const char* name, QStyle::StandardPixmap fallback) {
  // Asks the desktop theme for the icon by name; when the theme has none, the widget's style
  // supplies the standard picture.
  return QIcon::fromTheme(QString::fromLatin1(name), widget->style()->standardIcon(fallback));
}

// Returns the action it was given, so naming can wrap the addAction call in one expression.
QAction* Named(QAction* action, const char* name) {
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

// Builds the File, Windows and Help menus and the tool bar, storing each action in commands_. It
// must run before UpdateCommandStates, which uses these pointers without checks, and before
// MergeEditorMenus, which inserts menus in front of windowsMenu_.
void MainWindow::CreateActions() {
  MainCommands& c = commands_;
  // fileMenu_ and the local alias point to the same menu.
  QMenu* file = fileMenu_ = menuBar()->addMenu(tr("&File"));
  c.newDocument = Named(
      file->addAction(ThemeIcon(this, "document-new", QStyle::SP_FileIcon), tr("&New"), this, &MainWindow::NewDocument),
      "cmNew");
  c.open = Named(file->addAction(ThemeIcon(this, "document-open", QStyle::SP_DialogOpenButton), tr("&Open..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_O), this, &MainWindow::Open),
                 "cmOpen");
  c.openDisk = Named(file->addAction(tr("Op&en Disk..."), this, &MainWindow::OpenDisk), "cmOpenDisk");
  c.insertFile = Named(file->addAction(tr("&Insert File..."), this, &MainWindow::InsertFile), "mmInsertFile");
  c.appendFile = Named(file->addAction(tr("Appen&d File..."), this, &MainWindow::AppendFile), "mmAppendFile");
  file->addSeparator();
  c.fileCompare = Named(file->addAction(tr("&Compare File..."), this, &MainWindow::CompareFile), "cmFileCompare");
  file->addSeparator();
  c.save = Named(file->addAction(ThemeIcon(this, "document-save", QStyle::SP_DialogSaveButton), tr("&Save"),
                                 QKeySequence(Qt::CTRL | Qt::Key_S), this, &MainWindow::Save),
                 "cmSave");
  c.saveAs = Named(file->addAction(tr("Save &As..."), this, &MainWindow::SaveAs), "cmSaveAs");
  c.saveSelectionAs =
      Named(file->addAction(tr("Save Se&lection As..."), this, &MainWindow::SaveSelectionAs), "mmSaveSelectionAs");
  file->addSeparator();
  c.memoryDump = Named(file->addAction(tr("&Memory..."), this, &MainWindow::MemoryDump), "cmMemoryDump");
  // The separator is kept so it can be hidden along with the memory command; otherwise two
  // separators would sit next to each other.
  QAction* memorySeparator = file->addSeparator();
  c.diskDump = Named(file->addAction(tr("Dis&k..."), this, &MainWindow::DiskDump), "cmDiskDump");
  QAction* diskSeparator = file->addSeparator();
  // The dump commands are offered only where their source exists.
  c.memoryDump->setVisible(flags_.memoryDumpAvailable);
  memorySeparator->setVisible(flags_.memoryDumpAvailable);
  c.diskDump->setVisible(flags_.diskDumpAvailable);
  // Open Disk depends on the disk dump flag, since it reads the same disk source.
  c.openDisk->setVisible(flags_.diskDumpAvailable);
  diskSeparator->setVisible(flags_.diskDumpAvailable);
  // Print gets no slot here; its handler is the lambda connected below.
  c.print = Named(file->addAction(ThemeIcon(this, "document-print", QStyle::SP_FileDialogDetailedView), tr("&Print..."),
                                  QKeySequence(Qt::CTRL | Qt::Key_P)),
                  "cmPrint");
  // With no active editor the preview is skipped, and only the keyboard is handed back.
  connect(c.print, &QAction::triggered, this, [this] {
    // The grid takes the keyboard back once the preview closes.
    if (editor::EditorWindow* editor = ActiveEditor()) ShowPrintPreview(*editor->Grid(), this);
    FocusActiveGrid();
  });
  file->addSeparator();
  // Exit goes through QWidget::close, so closeEvent runs just as it does when the frame's own
  // close button is used.
  c.exit = Named(file->addAction(ThemeIcon(this, "application-exit", QStyle::SP_DialogCloseButton), tr("E&xit"), this,
                                 &QWidget::close),
                 "cmExit");

  windowsMenu_ = menuBar()->addMenu(tr("&Windows"));
  QMenu* toolbox = windowsMenu_->addMenu(tr("Toolbox"));
  // A QActionGroup is exclusive by default, so checking one side unchecks the other two.
  auto* toolboxGroup = new QActionGroup(this);
  // The lambda captures toolbox and toolboxGroup by reference, which is valid only while
  // CreateActions runs. The slot it builds captures side by value, so each item keeps its own
  // side.
  const auto addSide = [&](const QString& caption, ToolboxSide side, const char* name) {
    QAction* item = Named(toolbox->addAction(caption, this, [this, side] { PlaceToolbox(side); }), name);
    item->setCheckable(true);
    toolboxGroup->addAction(item);
    return item;
  };
  c.toolboxLeft = addSide(tr("Left"), ToolboxSide::Left, "cmToolbox0");
  c.toolboxRight = addSide(tr("Right"), ToolboxSide::Right, "cmToolbox1");
  c.toolboxHidden = addSide(tr("Hide"), ToolboxSide::Hidden, "cmToolbox2");
  windowsMenu_->addSeparator();
  c.cascade = Named(windowsMenu_->addAction(ThemeIcon(this, "window-duplicate", QStyle::SP_TitleBarNormalButton),
                                            tr("&Cascade"), this, &MainWindow::Cascade),
                    "cmCascade");
  c.tileHorizontally =
      Named(windowsMenu_->addAction(ThemeIcon(this, "view-split-top-bottom", QStyle::SP_ToolBarVerticalExtensionButton),
                                    tr("Tile &Horizontally"), this, &MainWindow::TileHorizontally),
            "cmTileHorizontally");
  c.tileVertically = Named(
      windowsMenu_->addAction(ThemeIcon(this, "view-split-left-right", QStyle::SP_ToolBarHorizontalExtensionButton),
                              tr("Tile &Vertically"), this, &MainWindow::TileVertically),
      "cmTileVertically");
  windowsMenu_->addSeparator();
  // The documents' usual keys: Ctrl+F4 closes the active one, Ctrl+Tab and
  // Ctrl+Shift+Tab go to the next and the previous.
  c.closeDocument = Named(windowsMenu_->addAction(tr("&Close"), QKeySequence(Qt::CTRL | Qt::Key_F4), this,
                                                  [this] {
                                                    // Closing may activate an icon, so the keyboard is
                                                    // moved to a document in view afterwards. This also
                                                    // happens when nothing was open.
                                                    if (QMdiSubWindow* sub = mdiArea_->currentSubWindow()) sub->close();
                                                    KeyboardToDocumentInView();
                                                  }),
                          "cmCloseDocument");
  c.nextDocument = Named(
      windowsMenu_->addAction(tr("&Next"), QKeySequence(Qt::CTRL | Qt::Key_Tab), this, [this] { StepDocument(1); }),
      "cmNextDocument");
  c.previousDocument = Named(windowsMenu_->addAction(tr("&Previous"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                                     this, [this] { StepDocument(-1); }),
                             "cmPreviousDocument");
  windowsMenu_->addSeparator();
  // The window list follows the documents each time the menu opens.
  connect(windowsMenu_, &QMenu::aboutToShow, this, [this] {
    // The list items come after the last separator. Deleting an action also removes it from the
    // menu, so the list does not grow each time the menu opens.
    qDeleteAll(windowListActions_);
    windowListActions_.clear();
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    int number = 1;
    // Creation order, numbered from 1, matches the order StepDocument walks. With three documents
    // the items read "&1 …" to "&3 …", and the digits act as mnemonics.
    for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
      QAction* item = windowsMenu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(sub->windowTitle()), this,
                                              [this, sub] { ActivateDocument(sub); });
      item->setCheckable(true);
      // Only the active document's item is checked.
      item->setChecked(sub == active);
      windowListActions_ << item;
    }
  });

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  c.about = Named(help->addAction(tr("About..."), this, &MainWindow::ShowAbout), "cmAbout");

  // The object name lets QMainWindow's saved state identify the tool bar.
  toolBar_ = addToolBar(tr("Tools"));
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  toolBar_->setMovable(false);
  // The tool bar shares the menus' actions, so enabling or hiding an action affects both places.
  toolBar_->addActions({c.newDocument, c.open, c.save, c.print});
  toolBar_->addSeparator();
  toolBar_->addActions({c.cascade, c.tileHorizontally, c.tileVertically});
  toolBar_->addSeparator();
  toolBar_->addAction(c.exit);
  // Only actions that have a widget on the bar get the hand cursor.
  for (QAction* action : toolBar_->actions()) {
    if (QWidget* button = toolBar_->widgetForAction(action)) button->setCursor(Qt::PointingHandCursor);
  }
}

// Each command looks up BarTarget when it is triggered, not when the menu is built, so it acts on
// the button pressed most recently.
void MainWindow::CreateWindowBarMenu() {
  WindowBarCommands& b = barCommands_;
  b.menu = new QMenu(this);
  b.menu->setObjectName(QStringLiteral("WinBarMenu"));
  // The text is replaced each time the menu opens; triggering it brings the pressed window to the
  // front.
  b.title = Named(b.menu->addAction(tr("<none>"), this, [this] { ActivateDocument(BarTarget()); }), "cmTitle");
  b.menu->addSeparator();
  const auto addState = [&](const QString& caption, Qt::WindowState state, const char* name) {
    return Named(b.menu->addAction(caption, this,
                                   [this, state] {
                                     QMdiSubWindow* sub = BarTarget();
                                     if (!sub) return;
                                     // Minimising goes through the button bar. The keyboard then
                                     // leaves the window, because minimising makes the area
                                     // activate it.
                                     if (state == Qt::WindowMinimized) {
                                       buttonBar_->MinimizeWindow(sub);
                                       KeyboardToDocumentInView();
                                       return;
                                     }
                                     // A window restored or maximised is the one the user wants to see.
                                     if (state == Qt::WindowNoState) sub->showNormal();
                                     if (state == Qt::WindowMaximized) sub->showMaximized();
                                     ActivateDocument(sub);
                                   }),
                 name);
  };
  // The object names follow the order restore, minimise, maximise.
  b.restore = addState(tr("Restore"), Qt::WindowNoState, "cmState0");
  b.minimize = addState(tr("Minimize"), Qt::WindowMinimized, "cmState1");
  b.maximize = addState(tr("Maximize"), Qt::WindowMaximized, "cmState2");
  b.menu->addSeparator();
  b.minimizeAll = Named(b.menu->addAction(tr("Minimize All"), this,
                                          [this] {
                                            // After all windows become icons,
                                            // KeyboardToDocumentInView finds none in view and
                                            // gives the focus to the area itself.
                                            buttonBar_->MinimizeAll();
                                            KeyboardToDocumentInView();
                                          }),
                        "cmMinimizeAll");
  b.closeAll = Named(b.menu->addAction(tr("Close All"), this,
                                       [this] {
                                         buttonBar_->CloseAll();
                                         KeyboardToDocumentInView();
                                       }),
                     "cmCloseAllMDIs");
  b.menu->addSeparator();
  b.close = Named(b.menu->addAction(tr("Close"), this,
                                    [this] {
                                      if (QMdiSubWindow* sub = BarTarget()) sub->close();
                                      KeyboardToDocumentInView();
                                    }),
                  "cmClose");
  // Close is the menu's default action, so the menu style shows it as the default.
  b.menu->setDefaultAction(b.close);
  connect(b.menu, &QMenu::aboutToShow, this, [this] {
    const int pressed = buttonBar_->PressedIndex();
    QString caption = buttonBar_->Caption(pressed);
    // Ampersands are doubled so the title shows literally instead of as a mnemonic: "A&B" becomes
    // "A&&B" and displays as "A&B".
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    barCommands_.title->setText(pressed >= 0 ? caption : tr("<none>"));
  });
}

QMdiSubWindow* MainWindow::BarTarget() const { return buttonBar_->WindowForButton(buttonBar_->PressedIndex()); }

void MainWindow::ShowWindowBarMenu(const QPoint& barPoint) {
  // exec blocks until the menu closes. The point is mapped from bar coordinates to screen
  // coordinates first.
  barCommands_.menu->exec(buttonBar_->mapToGlobal(barPoint));
  // After the menu the grid in view has the keyboard again.
  KeyboardToDocumentInView();
}

// A null target, such as the title item with no button pressed, does nothing. An icon is restored
// before activation, and raise puts the window on top of the stacking order.
void MainWindow::ActivateDocument(QMdiSubWindow* sub) {
  if (!sub) return;
  if (sub->isMinimized()) sub->showNormal();
  mdiArea_->setActiveSubWindow(sub);
  sub->raise();
  KeyboardToDocumentInView();
}

// Minimising a window makes the area activate it, and closing one may
// activate an icon: the keyboard would then edit a document out of sight.
// An active window that is not an icon is in front (activation raises it);
// otherwise the keyboard goes to the topmost document that is not an icon,
// and with icons only to none of them.
void MainWindow::KeyboardToDocumentInView() {
  // The stacking order ends with the topmost window, so the loop below walks it backwards.
  const QList<QMdiSubWindow*> stack = mdiArea_->subWindowList(QMdiArea::StackingOrder);
  if (stack.isEmpty()) return;
  QMdiSubWindow* shown = mdiArea_->currentSubWindow();
  // An active icon does not count as in view.
  if (shown && shown->isMinimized()) shown = nullptr;
  // The loop runs only until a window is found, and is skipped entirely if the current window
  // already qualifies. The result is the topmost window that is not an icon.
  for (auto it = stack.crbegin(); it != stack.crend() && !shown; ++it) {
    if (!(*it)->isMinimized()) shown = *it;
  }
  if (!shown) {
    // With only icons left, the area keeps the focus, so no grid receives keys.
    mdiArea_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Activation is needed only when the window in view is not already the current one.
  if (mdiArea_->currentSubWindow() != shown) {
    // It stays as it is shown, even if the icon that was active had been maximised.
    const bool option = mdiArea_->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    mdiArea_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    mdiArea_->setActiveSubWindow(shown);
    mdiArea_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, option);
  }
  // The grid of the now-active document takes the keyboard.
  FocusActiveGrid();
}

// Next or previous document in the order they were opened, round the end.
void MainWindow::StepDocument(int step) {
  // The index wraps around both ends. With 3 documents, going forward from index 2 gives (2+1+3)%3
  // = 0, and going back from 0 gives (0-1+3)%3 = 2. Adding count keeps the sum non-negative for
  // step -1. When there is no current window, index -1 is treated as 0.
  const QList<QMdiSubWindow*> subs = mdiArea_->subWindowList(QMdiArea::CreationOrder);
  if (subs.isEmpty()) return;
  const auto current = subs.indexOf(mdiArea_->currentSubWindow());
  const auto count = subs.size();
  ActivateDocument(subs[((current < 0 ? 0 : current) + step + count) % count]);
}

void MainWindow::UpdateCommandStates() {
  // The flag is cleared first, so a change made while this runs can schedule another update.
  commandStatesPending_ = false;
  const MainCommands& c = commands_;
  const bool anyDocument = !mdiArea_->subWindowList().isEmpty();
  for (QAction* action :
       {c.cascade, c.tileHorizontally, c.tileVertically, c.closeDocument, c.nextDocument, c.previousDocument}) {
    action->setEnabled(anyDocument);
  }
  editor::EditorWindow* editor = ActiveEditor();
  const bool editorActive = editor != nullptr;
  // These commands are hidden, not just disabled, when the active window is not an editor; their
  // tool bar buttons disappear as well.
  for (QAction* action : {c.save, c.saveSelectionAs, c.fileCompare, c.insertFile, c.appendFile, c.saveAs, c.print}) {
    action->setVisible(editorActive);
  }
  // The && short-circuits, so editor is dereferenced only when it is not null.
  c.save->setEnabled(editorActive && editor->Grid()->Modified());
  c.saveSelectionAs->setEnabled(editorActive && editor->Grid()->SelCount() > 0);
  // A document of fixed size (a disk) takes no inserted or appended file.
  const bool canGrow = editorActive && !editor->Grid()->NoSizeChange() && !editor->Grid()->ReadOnlyView();
  c.insertFile->setEnabled(canGrow);
  c.appendFile->setEnabled(canGrow);
  // The checked item is taken from where the panel actually is, so it also reflects a panel the
  // user has dragged to the other side.
  QAction* side = navigationPanel_->isHidden()                                 ? c.toolboxHidden
                  : dockWidgetArea(navigationPanel_) == Qt::LeftDockWidgetArea ? c.toolboxLeft
                                                                               : c.toolboxRight;
  side->setChecked(true);
  // The button bar is shown only while at least one document is open.
  buttonBar_->setVisible(anyDocument);
}

void MainWindow::MergeEditorMenus() {
  // QPointer skips menus whose actions were already deleted, for example along with a closed
  // editor. Removing all merged menus first means a second call does not duplicate them.
  for (const QPointer<QAction>& menu : mergedMenus_) {
    if (menu) menuBar()->removeAction(menu);
  }
  mergedMenus_.clear();
  editor::EditorWindow* editor = ActiveEditor();
  if (!editor) return;
  for (QMenu* menu : {editor->Menus()->Edit(), editor->Menus()->Format(), editor->Menus()->Tools()}) {
    // Each menu is inserted just before Windows, so they end up in the order Edit, Format, Tools,
    // after File.
    menuBar()->insertMenu(windowsMenu_->menuAction(), menu);
    mergedMenus_ << menu->menuAction();
  }
}

}  // namespace shell
