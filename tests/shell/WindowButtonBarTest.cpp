/*
 * Drives a real MainWindow holding four editor documents and checks the WindowButtonBar, which
 * shows one button per MDI subwindow. SetUp clears stored settings, writes and opens a.bin to
 * d.bin from a temporary folder, and keeps the window's bar. Sub indexes subwindows in creation
 * order. RightClick presses on the bar and sends a context-menu event, with a zero-delay timer
 * reading the menu's title, triggering the chosen action and closing the menu. The tests cover
 * selection, restoring minimised windows, menu commands, auto-sized rows, elided captions, where
 * the keyboard goes, and Close All with save prompts.
 */
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include "editor/ui/AppSettings.h"
#include "editor/ui/EditorWindow.h"
#include "engine/widget/EditorHexGrid.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/WindowButtonBar.h"
#include "tests/common/QtTestSupport.h"
#include "tests/common/TempDir.h"

using shell::MainWindow;
using shell::WindowButtonBar;
using testutil::TempDir;

namespace {

// Captions in button order, read by index.
QStringList ButtonCaptions(const WindowButtonBar& bar) {
  QStringList captions;
  for (int i = 0; i < bar.ButtonCount(); ++i) captions << bar.Caption(i);
  return captions;
}

}  // namespace

class WindowButtonBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testutil::EnsureApplication();
    // Clearing stored settings first keeps earlier runs from changing what each test sees.
    editor::AppSettings().clear();
    window = std::make_unique<MainWindow>(shell::StartupFlags{});
    window->resize(900, 600);
    window->show();
    for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin"}) {
      testutil::WriteFile(dir / name, std::string("data"));
      window->OpenFileByName(QString::fromStdString((dir / name).string()));
    }
    bar = window->ButtonBar();
  }
  // The list is rebuilt on every call, so after a window is deleted the same index names the next
  // window in creation order.
  QMdiSubWindow* Sub(int index) const { return window->MdiArea()->subWindowList(QMdiArea::CreationOrder)[index]; }
  // Opens the context menu with a right-click at point and returns its title, leaving the menu with action.
  QString RightClick(const QPoint& point, QAction* action = nullptr) {
    // The press records which button was pressed last, and the menu then acts on that button.
    QTest::mousePress(bar, Qt::RightButton, {}, point);
    QTest::mouseRelease(bar, Qt::RightButton, {}, point);
    QString title;
    // Queued before the event is sent, it runs once event processing resumes with the menu shown:
    // it records the title, triggers action when given, and closes the menu.
    QTimer::singleShot(0, [&] {
      title = window->BarCommands().title->text();
      if (action) action->trigger();
      window->BarCommands().menu->close();
    });
    // The context-menu event is sent directly, at the same point in bar and global coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, bar->mapToGlobal(point));
    QApplication::sendEvent(bar, &event);
    return title;
  }

  TempDir dir;
  std::unique_ptr<MainWindow> window;
  WindowButtonBar* bar = nullptr;
};

TEST_F(WindowButtonBarTest, OneButtonPerWindowSelectedWithTheActiveOneAndHiddenWithoutWindows) {
  // Runs posted events so that the bar's layout and visibility catch up with the four opens.
  testutil::RunPostedEvents();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(ButtonCaptions(*bar), (QStringList{"a.bin", "b.bin", "c.bin", "d.bin"}));
  // d.bin, opened last, is active, so index 3 is selected.
  EXPECT_EQ(bar->SelectedIndex(), 3);
  window->MdiArea()->setActiveSubWindow(Sub(1));
  EXPECT_EQ(bar->SelectedIndex(), 1);

  // Closing the active window selects the button of the one that becomes active.
  Sub(1)->close();
  // close only schedules deletion; flushing DeferredDelete is what takes the button away.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ButtonCaptions(*bar), (QStringList{"a.bin", "c.bin", "d.bin"}));
  ASSERT_NE(window->MdiArea()->currentSubWindow(), nullptr);
  EXPECT_EQ(bar->SelectedIndex(), bar->ButtonOfWindow(window->MdiArea()->currentSubWindow()));
  EXPECT_GE(bar->SelectedIndex(), 0);

  window->MdiArea()->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  testutil::RunPostedEvents();
  // With no windows left, the bar has no selection (-1) and hides itself.
  EXPECT_EQ(bar->ButtonCount(), 0);
  EXPECT_EQ(bar->SelectedIndex(), -1);
  EXPECT_FALSE(bar->isVisible());
}

TEST_F(WindowButtonBarTest, AButtonRestoresAMinimisedWindowAndGivesItsGridTheKeyboard) {
  window->activateWindow();
  // Waiting for the top window to become active makes the later focus check meaningful.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  bar->MinimizeWindow(Sub(0));
  window->MdiArea()->setActiveSubWindow(Sub(2));
  ASSERT_TRUE(Sub(0)->isMinimized());
  // One left click at the centre of button 0 must both restore the icon and activate it.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->ButtonRect(0).center());
  EXPECT_FALSE(Sub(0)->isMinimized());
  EXPECT_EQ(window->MdiArea()->activeSubWindow(), Sub(0));
  EXPECT_EQ(bar->SelectedIndex(), 0);
  auto* editor = qobject_cast<editor::EditorWindow*>(Sub(0)->widget());
  // The keyboard goes to the editor's grid, not just to the subwindow frame.
  EXPECT_EQ(QApplication::focusWidget(), editor->Grid());
}

TEST_F(WindowButtonBarTest, TheContextMenuActsOnTheButtonPressedLast) {
  testutil::RunPostedEvents();
  // A point 5 pixels in from the bar's right edge, beyond the four buttons.
  const QPoint empty(bar->width() - 5, 5);
  ASSERT_EQ(bar->ButtonAt(empty), -1);
  EXPECT_EQ(RightClick(empty, window->BarCommands().close), "<none>");
  EXPECT_EQ(window->EditorWindows().size(), 4) << "with no button pressed Close does nothing";
  // Close stays the menu's default action.
  EXPECT_EQ(window->BarCommands().menu->defaultAction(), window->BarCommands().close);

  EXPECT_EQ(RightClick(bar->ButtonRect(1).center(), window->BarCommands().minimize), "b.bin");
  EXPECT_TRUE(Sub(1)->isMinimized());
  // Closing by button 1 removes b.bin once deferred deletion runs.
  RightClick(bar->ButtonRect(1).center(), window->BarCommands().close);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ButtonCaptions(*bar), (QStringList{"a.bin", "c.bin", "d.bin"}));

  // The All commands act on every subwindow, whatever button was pressed.
  window->BarCommands().minimizeAll->trigger();
  for (QMdiSubWindow* sub : window->MdiArea()->subWindowList()) EXPECT_TRUE(sub->isMinimized());
  window->BarCommands().closeAll->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window->EditorWindows().isEmpty());
}

TEST_F(WindowButtonBarTest, AutoSizeAddsRowsAsTheButtonsNeedThem) {
  QMdiArea area;
  // A bare bar on its own MDI area; nine empty, untitled buttons need two rows at 500 pixels.
  WindowButtonBar rows(&area);
  rows.SetAutoSize(true);
  rows.show();
  for (int i = 0; i < 9; ++i) rows.AddWindow(area.addSubWindow(new QWidget), QIcon(), QString());
  rows.resize(500, rows.height());
  // Rows are 22 pixels each: 44 at width 500 is two rows, and 1000 pixels fits every button on one
  // row.
  EXPECT_EQ(rows.height(), 44);
  rows.resize(1000, rows.height());
  EXPECT_EQ(rows.height(), 22);
  // With auto size off, the height keeps its last value even in a narrower bar.
  rows.SetAutoSize(false);
  rows.resize(300, rows.height());
  EXPECT_EQ(rows.height(), 22);
}

TEST_F(WindowButtonBarTest, ALongCaptionEndsInAnEllipsisWithinTheButton) {
  // Only button 0's caption changes; ShownCaption is the elided text drawn on the button.
  bar->SetCaption(Sub(0), "a-very-long-file-name-that-never-fits-in-one-button.bin");
  const QString shown = bar->ShownCaption(0);
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith("a-very"));
  EXPECT_LT(bar->fontMetrics().horizontalAdvance(shown), 100);
  EXPECT_EQ(bar->ShownCaption(1), "b.bin") << "a short one stays whole";
}

namespace {

// Assumes the subwindow holds an EditorWindow.
QWidget* GridOf(QMdiSubWindow* sub) { return qobject_cast<editor::EditorWindow*>(sub->widget())->Grid(); }

}  // namespace

// Three documents, the last one maximised: whatever the bar or the Windows
// menu does, the keyboard ends in the document in view, and its button is the
// highlighted one.
TEST_F(WindowButtonBarTest, TheKeyboardFollowsTheDocumentInView) {
  // Closing d.bin leaves three documents, with Sub(2) now c.bin.
  Sub(3)->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QMdiArea* area = window->MdiArea();
  area->setActiveSubWindow(Sub(2));
  Sub(2)->showMaximized();
  QMdiSubWindow* const first = Sub(0);
  QMdiSubWindow* const third = Sub(2);
  // After events run, three checks must agree: the area's current window, the widget that takes
  // typing, and the selected button.
  const auto inView = [&](QMdiSubWindow* expected, const char* step) {
    QApplication::processEvents();
    EXPECT_EQ(area->currentSubWindow(), expected) << step;
    // The frame's keyboard widget: a popup menu may still hold the application's focus.
    EXPECT_EQ(window->focusWidget(), GridOf(expected)) << step;
    EXPECT_EQ(bar->SelectedIndex(), bar->ButtonOfWindow(expected)) << step;
  };

  // Minimise another document from its button.
  RightClick(bar->ButtonRect(0).center(), window->BarCommands().minimize);
  ASSERT_TRUE(Sub(0)->isMinimized());
  ASSERT_TRUE(Sub(2)->isMaximized());
  inView(Sub(2), "minimising another document");
  // Typing into the focused widget must change the maximised document and leave the icon
  // untouched.
  QTest::keyClicks(window->focusWidget(), "41");
  EXPECT_TRUE(qobject_cast<editor::EditorWindow*>(Sub(2)->widget())->Grid()->Modified());
  EXPECT_FALSE(qobject_cast<editor::EditorWindow*>(Sub(0)->widget())->Grid()->Modified());

  // Minimise the active one: the keyboard goes to the one now on top.
  RightClick(bar->ButtonRect(2).center(), window->BarCommands().minimize);
  // With a.bin and c.bin minimised, b.bin (Sub(1)) is the only document left in view.
  ASSERT_TRUE(Sub(2)->isMinimized());
  ASSERT_FALSE(Sub(1)->isMinimized());
  inView(Sub(1), "minimising the active document");

  // The Windows menu's list (made as the menu opens) brings an icon back.
  for (QAction* item : window->menuBar()->actions()) {
    if (item->text() != "&Windows") continue;
    emit item->menu()->aboutToShow();
    for (QAction* entry : item->menu()->actions()) {
      if (entry->text().startsWith("&1 ")) entry->trigger();
    }
  }
  EXPECT_FALSE(Sub(0)->isMinimized());
  inView(Sub(0), "choosing an icon in the Windows menu");

  // The bar's title item restores the icon too.
  RightClick(bar->ButtonRect(2).center(), window->BarCommands().title);
  EXPECT_FALSE(Sub(2)->isMinimized());
  inView(Sub(2), "the title item");

  // Closing the active document when the next in line is an icon.
  window->BarCommands().minimizeAll->trigger();
  // After Minimize All nothing is in view, so no grid may hold the keyboard.
  QApplication::processEvents();
  EXPECT_NE(window->focusWidget(), GridOf(area->currentSubWindow())) << "icons only: no grid takes typing";
  // Restore on button 1 brings b.bin back and gives it the keyboard.
  RightClick(bar->ButtonRect(1).center(), window->BarCommands().restore);
  inView(Sub(1), "restoring an icon");
  // Closing b.bin leaves two icons, and neither of their grids may take the keyboard.
  window->Commands().closeDocument->trigger();
  QApplication::processEvents();
  EXPECT_EQ(bar->ButtonCount(), 2);
  EXPECT_NE(window->focusWidget(), GridOf(first)) << "only icons are left";
  EXPECT_NE(window->focusWidget(), GridOf(third));
}

TEST_F(WindowButtonBarTest, CloseAllTakesEachButtonAwayAsItsWindowCloses) {
  // Appending a byte marks every document modified, so closing each one prompts.
  for (editor::EditorWindow* editor : window->EditorWindows()) editor->Grid()->AppendBytes("!", 1);
  // d.bin is not saved; at the prompt for c.bin its button is gone already; Cancel stops there.
  QStringList buttonsAtPrompt;
  // Counts prompts; the timer answers the first with No and the second with Cancel, after noting
  // the buttons present at that moment.
  int prompts = 0;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The answered property marks a box already handled, since the timer fires again while the box
    // is still showing.
    if (!box || !box->isVisible() || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    if (prompts++ == 0) {
      box->button(QMessageBox::No)->click();
      return;
    }
    buttonsAtPrompt = ButtonCaptions(*bar);
    box->button(QMessageBox::Cancel)->click();
  });
  poll.start();
  // Close All prompts for d.bin first, whose button is gone by the time c.bin asks; Cancel there
  // stops before b.bin and a.bin.
  window->BarCommands().closeAll->trigger();
  poll.stop();
  EXPECT_EQ(prompts, 2);
  EXPECT_EQ(buttonsAtPrompt, (QStringList{"a.bin", "b.bin", "c.bin"}));
  EXPECT_EQ(ButtonCaptions(*bar), (QStringList{"a.bin", "b.bin", "c.bin"}));
  // After the cancelled run, the selection still matches the current window.
  EXPECT_EQ(bar->SelectedIndex(), bar->ButtonOfWindow(window->MdiArea()->currentSubWindow()));
}
