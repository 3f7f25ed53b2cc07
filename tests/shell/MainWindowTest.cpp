/*
 * Drives a real MainWindow through its public calls, Qt events and scripted answers to its message
 * boxes. It checks what a user would see: captions, warnings, menus, command states, window
 * geometry and the bytes left on disk. Each test gets a folder holding a.bin ("alpha") and b.bin
 * ("beta"), cleared stored settings, and a new window built after that clearing.
 * MessageBoxAnswerer and ModalScript answer the modal boxes the code opens and record their
 * captions and texts. Posted and deferred-delete events are flushed wherever results only show
 * after the event loop has run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <QAction>
#include <QDockWidget>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressDialog>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include "editor/ui/EditorMenus.h"
#include "editor/ui/EditorWindow.h"
#include "engine/core/FileUri.h"
#include "engine/widget/EditorHexGrid.h"
#include "shell/ui/FileNameBytes.h"
#include "shell/ui/MainWindow.h"
#include "tests/common/ModalScript.h"
#include "tests/common/QtTestSupport.h"
#include "tests/common/TempDir.h"

using editor::EditorMenus;
using editor::EditorWindow;
using engine::EditorHexGrid;
using shell::MainCommands;
using shell::MainWindow;
using shell::ToolboxSide;

using testutil::MessageBoxAnswerer;
using testutil::TempDir;

namespace {

QString Path(const TempDir& dir, const char* name) { return QString::fromStdString((dir / name).string()); }

// Titles of the sub-windows in creation order, with the modified mark cut off so a changed
// document still shows its bare file name.
QStringList Captions(const MainWindow& frame) {
  QStringList captions;
  for (QMdiSubWindow* sub : frame.MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
    QString title = sub->windowTitle();
    if (title.endsWith(EditorWindow::kModifiedMark)) title.chop(EditorWindow::kModifiedMark.size());
    captions << title;
  }
  return captions;
}

}  // namespace

class MainWindowTest : public ::testing::Test {
 protected:
  // The application must exist before any widget. Settings are cleared before the window is built,
  // so nothing stored by an earlier test or run is read back.
  void SetUp() override {
    testutil::EnsureApplication();
    testutil::WriteFile(dir / "a.bin", std::string("alpha"));
    testutil::WriteFile(dir / "b.bin", std::string("beta"));
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvane", "Datavisor").clear();
    window = std::make_unique<MainWindow>(shell::StartupFlags{});
  }
  // Declared before window, so the folder outlives the window, because members are destroyed in
  // reverse order.
  TempDir dir;
  std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, TakesTheProgramTitleAndCaption) {
  EXPECT_EQ(window->windowTitle(), "Orvane Hexadecimal Editor");
}

// Opening a file that is already open does not reuse its window, and both copies come up
// maximised.
TEST_F(MainWindowTest, OpeningTheSameFileTwiceGivesTwoMaximisedWindows) {
  window->OpenFileByName(Path(dir, "a.bin"));
  window->OpenFileByName(Path(dir, "a.bin"));
  EXPECT_EQ(Captions(*window), (QStringList{"a.bin", "a.bin"}));
  for (QMdiSubWindow* sub : window->MdiArea()->subWindowList()) EXPECT_TRUE(sub->isMaximized());
  EXPECT_EQ(window->EditorWindows().front()->DocumentPath(), Path(dir, "a.bin"));
  // Five is the length of "alpha", so the grid holds the whole file.
  EXPECT_EQ(window->EditorWindows().front()->Grid()->DataSize(), 5);
}

TEST_F(MainWindowTest, CommandLineReportsWhatNamesNothingAndOpensTheRest) {
  // The answerer clicks Ok on the one warning and records what it said.
  MessageBoxAnswerer answers({QMessageBox::Ok});
  window->SetStartupArguments({"missing.bin", Path(dir, "b.bin")});
  window->show();
  // QTRY_COMPARE processes events until the caption shows, so the opening may happen after show
  // returns.
  QTRY_COMPARE(Captions(*window), QStringList{"b.bin"});
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].caption, "Warning");
  EXPECT_EQ(answers.seen()[0].text, "File missing.bin does not exists.");
}

TEST_F(MainWindowTest, ForwardedLinesAreOpenedOneByOneWithoutJoining) {
  MessageBoxAnswerer answers({QMessageBox::Ok});
  // Each forwarded line is taken as a whole name, so "nothing" and "here" are not joined as
  // command-line words would be.
  window->OpenForwardedFiles({Path(dir, "a.bin"), "nothing", "here"});
  EXPECT_EQ(Captions(*window), QStringList{"a.bin"});
  ASSERT_EQ(answers.seen().size(), 1u) << "one box for the names of a batch";
  EXPECT_EQ(answers.seen()[0].caption, "Warning");
  // Both missing names share one box, one line each.
  EXPECT_EQ(answers.seen()[0].text, "File nothing does not exists.\nFile here does not exists.");
}

TEST_F(MainWindowTest, NamesForwardedWhileAWarningIsOpenWaitForTheNextBatch) {
  // A loop of starts naming missing files: while the first warning is open,
  // fifty more messages arrive (as the socket delivers them, from the event loop).
  constexpr int kLater = 50;
  bool flooded = false;
  int delivered = 0;
  int mostBoxesAtOnce = 0;
  QStringList texts;
  // Polls every 5 ms, since the warning runs its own modal loop and the test cannot step past it
  // otherwise. Each tick counts the visible boxes to catch one opening inside another.
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    int boxes = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMessageBox*>(widget) && widget->isVisible()) ++boxes;
    }
    mostBoxesAtOnce = std::max(mostBoxesAtOnce, boxes);
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The answered flag stops a box that is still visible after its click from being answered
    // twice.
    if (!box || !box->isVisible() || box->property("answered").toBool()) return;
    if (!flooded) {
      flooded = true;
      for (int i = 0; i < kLater; ++i) {
        // Queued calls run from the event loop that the open box keeps spinning, just as socket
        // deliveries would.
        QMetaObject::invokeMethod(
            window.get(),
            [&, i] {
              ++delivered;
              window->OpenForwardedFiles({QStringLiteral("missing-%1").arg(i)});
            },
            Qt::QueuedConnection);
      }
      return;
    }
    // The box stays open until all fifty calls have run, so their names gather into the next
    // batch.
    if (delivered < kLater) return;
    box->setProperty("answered", true);
    texts << box->text();
    box->button(QMessageBox::Ok)->click();
  });
  poll.start();
  // The first batch opens the first box, and the timer then works inside that box's modal loop.
  window->OpenForwardedFiles({"missing-first"});
  QTRY_COMPARE(texts.size(), 2);
  EXPECT_EQ(mostBoxesAtOnce, 1) << "no box opens inside another";
  EXPECT_EQ(texts[0], "File missing-first does not exists.");
  EXPECT_TRUE(texts[1].startsWith("File missing-0 does not exists.\nFile missing-1 does not exists.\n"))
      << texts[1].toStdString();
  // The second box lists twenty names, missing-0 to missing-19, and sums up the other 50 - 20 =
  // 30.
  EXPECT_TRUE(texts[1].endsWith("File missing-19 does not exists.\n(30 more not shown)")) << texts[1].toStdString();
  // A short wait shows that no third box follows, because all fifty names went into the second
  // batch.
  QTest::qWait(50);
  EXPECT_EQ(texts.size(), 2);
  EXPECT_TRUE(window->EditorWindows().isEmpty());
}

TEST_F(MainWindowTest, ANameThatIsNotUtf8OpensAndSavesUnderItsOwnBytes) {
  const std::filesystem::path file = dir / "caf\xE9.bin";
  testutil::WriteFile(file, std::string("latin"));
  // NameText gives the QString the window takes for these bytes, and NameBytes at the end must
  // give the same bytes back.
  const QString name = shell::NameText(file.string());
  // An empty answer list: any box that appears here is a failure, and the next checks report it.
  MessageBoxAnswerer answers({});
  window->SetStartupArguments({name});
  window->show();
  QTRY_COMPARE(window->EditorWindows().size(), 1);
  // The same name is also forwarded, so both ways in must find the file.
  window->OpenForwardedFiles({name});
  ASSERT_EQ(window->EditorWindows().size(), 2);
  // The streamed text is built only when the expectation fails, which is when a box was seen, so
  // the index is reached only then.
  EXPECT_TRUE(answers.seen().empty()) << answers.seen()[0].text.toStdString();
  EditorWindow* editor = window->ActiveEditor();
  EXPECT_EQ(editor->Grid()->DataSize(), 5);
  EXPECT_EQ(shell::NameBytes(editor->DocumentPath()), file.string());

  editor->Grid()->AppendBytes("!", 1);
  window->Save();
  // The appended "!" lands in the file with the non-UTF-8 name, not in a new file.
  EXPECT_EQ(testutil::ReadFile(file), (std::vector<uint8_t>{'l', 'a', 't', 'i', 'n', '!'}));
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.insert(entry.path().filename().string());
  // Only the backup is new, and it carries the same raw name with .bak added.
  EXPECT_EQ(names, (std::set<std::string>{"a.bin", "b.bin", "caf\xE9.bin", "caf\xE9.bin.bak"}));
}

TEST_F(MainWindowTest, AStoredPlaceBeyondTheScreensIsFittedToThem) {
  // Stored on a larger display: three screens wide and high, reaching far up and left.
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // The fixture's window is dropped first, so the next one is built after the values below are
  // stored.
  window.reset();
  {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Orvane", "Datavisor");
    // The stored place lies two screens left of and above the available area, and is three screens
    // wide and high.
    settings.beginGroup("4.x/Main");
    settings.setValue("Left", available.x() - 2 * available.width());
    settings.setValue("Top", available.y() - 2 * available.height());
    settings.setValue("Width", 3 * available.width());
    settings.setValue("Height", 3 * available.height());
  }
  window = std::make_unique<MainWindow>(shell::StartupFlags{});
  window->show();
  // However far off it was stored, the window must end up wholly inside the available area.
  EXPECT_TRUE(available.contains(window->geometry()))
      << window->x() << "," << window->y() << " " << window->width() << "x" << window->height();
  // A width of three screens is cut down to exactly one.
  EXPECT_EQ(window->width(), available.width()) << "as large as the screen allows";
}

TEST_F(MainWindowTest, CompareOpensOrChoosesThePartnerAndTilesThePair) {
  window->show();
  window->OpenFileByName(Path(dir, "a.bin"));
  // With only one document open, the compare command asks for a file name through this hook and
  // opens that file.
  window->AskCompareName = [&] { return Path(dir, "b.bin"); };
  window->Commands().fileCompare->trigger();
  QList<editor::EditorWindow*> editors = window->EditorWindows();
  ASSERT_EQ(editors.size(), 2);
  // The two documents are marked as each other's partner, in both directions.
  EXPECT_EQ(editors[0]->ComparePartner(), editors[1]);
  EXPECT_EQ(editors[1]->ComparePartner(), editors[0]);
  const QList<QMdiSubWindow*> subs = window->MdiArea()->subWindowList();
  // The same width and different tops mean the pair was tiled one above the other.
  EXPECT_EQ(subs[0]->width(), subs[1]->width()) << "one above the other";
  EXPECT_NE(subs[0]->y(), subs[1]->y());

  // A third document, a second copy of a.bin, turns the question into a choice among the open
  // documents.
  window->OpenFileByName(Path(dir, "a.bin"));
  QStringList offered;
  window->AskComparePartner = [&](const QStringList& paths) {
    offered = paths;
    // Index 0 picks the first of the offered paths, which the next check expects to be editors[0].
    return 0;
  };
  window->Commands().fileCompare->trigger();
  editors = window->EditorWindows();
  ASSERT_EQ(offered.size(), 2) << "every other document";
  EXPECT_EQ(editors[2]->ComparePartner(), editors[0]);
  // Deleting the first sub-window closes the partner of the third document, which then sits at
  // index 1.
  delete window->MdiArea()->subWindowList()[0];
  EXPECT_EQ(window->EditorWindows()[1]->ComparePartner(), nullptr) << "the partner's closing ends the marking";
}

TEST_F(MainWindowTest, FilesDroppedFromAFileManagerOpenAsDocuments) {
  window->show();
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(Path(dir, "a.bin")), QUrl::fromLocalFile(Path(dir, "b.bin"))});
  const QPoint middle = window->rect().center();
  // A drag that carries URLs is accepted on entry, and the drop opens each file in list order.
  QDragEnterEvent enter(middle, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(middle), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &drop);
  // The opening may run through the event loop after the drop, so pending events are processed
  // before counting.
  QApplication::processEvents();
  ASSERT_EQ(window->EditorWindows().size(), 2);
  EXPECT_EQ(window->EditorWindows()[1]->DocumentPath(), Path(dir, "b.bin"));

  QMimeData text;
  text.setText("not a file");
  // Plain text with no URLs is refused at the enter step.
  QDragEnterEvent refused(middle, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &refused);
  EXPECT_FALSE(refused.isAccepted()) << "only files are taken";
}

// A file manager sends names as percent-encoded bytes; a name that is not
// UTF-8 opens the file it names.
TEST_F(MainWindowTest, ADroppedNameThatIsNotUtf8OpensThatFile) {
  window->show();
  const std::string name = (dir / "caf\xE9.bin").string();
  testutil::WriteFile(name, std::string("latin"));
  QMimeData files;
  // The uri-list is set as raw bytes with a CRLF line end, so the percent-encoded non-UTF-8 byte
  // reaches the window exactly as FileUriOf wrote it.
  const std::string list = engine::FileUriOf(name) + "\r\n";
  files.setData(QStringLiteral("text/uri-list"), QByteArray(list.data(), static_cast<qsizetype>(list.size())));
  MessageBoxAnswerer answers({QMessageBox::Ok});
  const QPoint middle = window->rect().center();
  QDragEnterEvent enter(middle, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(middle), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &drop);
  QApplication::processEvents();
  // As above, the message is built only on failure, when a box exists.
  EXPECT_TRUE(answers.seen().empty()) << answers.seen()[0].text.toStdString();
  ASSERT_EQ(window->EditorWindows().size(), 1);
  EXPECT_EQ(shell::NameBytes(window->EditorWindows()[0]->DocumentPath()), name);
  EXPECT_EQ(window->EditorWindows()[0]->Grid()->DataSize(), 5);
}

TEST_F(MainWindowTest, AFolderIsNamedAsAFolder) {
  MessageBoxAnswerer answers({QMessageBox::Ok});
  // A folder is not opened, and the warning names it as a folder rather than as missing.
  window->OpenForwardedFiles({QString::fromStdString(dir.path().string())});
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].text, QString::fromStdString(dir.path().string()) + " is a folder, not a file.");
  EXPECT_TRUE(window->EditorWindows().isEmpty());
}

// A FIFO or a device is no document; the error says what it is.
TEST_F(MainWindowTest, AFileThatCannotBeLoadedShowsTheErrorAndStopsTheList) {
  const QString fifo = Path(dir, "pipe");
  ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  // Each case pairs a special file with the kind the error text must name.
  const struct {
    QString name;
    QString kind;
  } cases[] = {{fifo, "a FIFO"}, {"/dev/null", "a character device"}};
  for (const auto& c : cases) {
    MessageBoxAnswerer answers({QMessageBox::Ok});
    // a.bin follows the failing name, so the test can see that the list stops at the failure.
    window->OpenForwardedFiles({c.name, Path(dir, "a.bin")});
    // The failed editor window is removed by a deferred delete, so those events run before the
    // captions are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Captions(*window).isEmpty()) << "the failed window is gone; later names are not opened";
    ASSERT_EQ(answers.seen().size(), 1u);
    // This error box is titled with the application's display name, not "Warning".
    EXPECT_EQ(answers.seen()[0].caption, QApplication::applicationDisplayName());
    EXPECT_EQ(answers.seen()[0].text, "Cannot open " + c.name + ".\n(It is " + c.kind + ", not a regular file.)");
  }
}

TEST_F(MainWindowTest, CancelInASavePromptStopsTheShutdown) {
  window->show();
  window->OpenFileByName(Path(dir, "a.bin"));
  window->OpenFileByName(Path(dir, "b.bin"));
  window->EditorWindows()[0]->Grid()->AppendBytes("!", 1);  // only a.bin is modified
  {
    MessageBoxAnswerer answers({QMessageBox::Cancel});
    // Cancel in the prompt makes close() fail, and the window stays shown.
    EXPECT_FALSE(window->close());
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].caption, "Confirmation");
    // Only a.bin is modified, so it gets the only prompt.
    EXPECT_EQ(answers.seen()[0].text, "Save changes to file " + Path(dir, "a.bin") + "?");
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // b.bin was already closed when the prompt came, and cancelling does not bring it back.
  EXPECT_EQ(Captions(*window), QStringList{"a.bin"}) << "windows closed before the prompt stay closed";
  EXPECT_TRUE(window->isVisible());
  {
    MessageBoxAnswerer answers({QMessageBox::Yes});
    // Yes saves a.bin and lets the close go through.
    EXPECT_TRUE(window->close());
  }
  EXPECT_EQ(testutil::ReadFile(dir / "a.bin"), (std::vector<uint8_t>{'a', 'l', 'p', 'h', 'a', '!'}));
  // The save keeps the old content in a .bak file beside the document.
  EXPECT_EQ(testutil::ReadFile(dir / "a.bin.bak"), (std::vector<uint8_t>{'a', 'l', 'p', 'h', 'a'}));
}

TEST_F(MainWindowTest, ClosingAnUntitledDocumentAsksForAFileName) {
  window->show();
  // A window made directly, then started as an untitled document and given three bytes.
  EditorWindow* editor = window->CreateEditorWindow("<new>", "<new>", -1);
  editor->StartUntitled();
  editor->Grid()->AppendBytes("new", 3);
  const QString target = Path(dir, "saved.bin");
  // Closing the frame prompts to save, and Yes sends the save to the editor's own name hook
  // instead of a dialog.
  editor->AskSaveName = [&] { return target; };
  MessageBoxAnswerer answers({QMessageBox::Yes});
  EXPECT_TRUE(window->close());
  EXPECT_EQ(testutil::ReadFile(dir / "saved.bin"), (std::vector<uint8_t>{'n', 'e', 'w'}));
}

TEST_F(MainWindowTest, CommandStatesFollowTheDocuments) {
  // Posted events are run before every check, so any state change queued by the last step has
  // taken effect.
  testutil::RunPostedEvents();
  EXPECT_FALSE(window->Commands().cascade->isEnabled());
  // With no document, Save and Save As are hidden, not merely disabled.
  EXPECT_FALSE(window->Commands().save->isVisible());
  EXPECT_FALSE(window->Commands().saveAs->isVisible());
  window->OpenFileByName(Path(dir, "a.bin"));
  testutil::RunPostedEvents();
  EXPECT_TRUE(window->Commands().cascade->isEnabled());
  EXPECT_TRUE(window->Commands().save->isVisible());
  EXPECT_FALSE(window->Commands().save->isEnabled()) << "nothing to save yet";
  EXPECT_FALSE(window->Commands().saveSelectionAs->isEnabled());
  // AppendBuffer changes the data, and that change is what enables Save.
  window->ActiveEditor()->Grid()->AppendBuffer("!", 1, false);
  testutil::RunPostedEvents();
  EXPECT_TRUE(window->Commands().save->isEnabled());
  // Selecting one byte is what enables Save Selection As.
  window->ActiveEditor()->Grid()->SetSelection(0, 1);
  testutil::RunPostedEvents();
  EXPECT_TRUE(window->Commands().saveSelectionAs->isEnabled());
}

TEST_F(MainWindowTest, ToolboxHidesAndComesBackOnEitherSide) {
  window->show();
  // Hidden hides the navigation panel and checks the matching menu entry; Left shows the panel
  // again, docked on the left.
  window->PlaceToolbox(ToolboxSide::Hidden);
  testutil::RunPostedEvents();
  EXPECT_TRUE(window->NavigationPanel()->isHidden());
  EXPECT_TRUE(window->Commands().toolboxHidden->isChecked());
  window->PlaceToolbox(ToolboxSide::Left);
  testutil::RunPostedEvents();
  EXPECT_FALSE(window->NavigationPanel()->isHidden());
  EXPECT_EQ(window->dockWidgetArea(window->NavigationPanel()), Qt::LeftDockWidgetArea);
  EXPECT_TRUE(window->Commands().toolboxLeft->isChecked());
}

// Closing the window and building a new one stands for a restart, with both windows using the same
// stored settings.
TEST_F(MainWindowTest, SettingsSurviveARestart) {
  window->show();
  window->setGeometry(40, 50, 700, 500);
  window->PlaceToolbox(ToolboxSide::Left);
  // Left then Hidden: the panel is hidden, but its last side must still be remembered.
  window->PlaceToolbox(ToolboxSide::Hidden);
  // Close succeeds because no document is open to prompt about.
  EXPECT_TRUE(window->close());
  window = std::make_unique<MainWindow>(shell::StartupFlags{});
  window->show();
  EXPECT_EQ(window->geometry().size(), QSize(700, 500));
  EXPECT_TRUE(window->NavigationPanel()->isHidden());
  // Though hidden, the panel is docked on the side it last had.
  EXPECT_EQ(window->dockWidgetArea(window->NavigationPanel()), Qt::LeftDockWidgetArea);
}

TEST_F(MainWindowTest, TilingPutsWindowsAboveOrBesideEachOther) {
  window->show();
  window->OpenFileByName(Path(dir, "a.bin"));
  window->OpenFileByName(Path(dir, "b.bin"));
  const auto subs = window->MdiArea()->subWindowList(QMdiArea::CreationOrder);
  // Horizontal tiling stacks the windows, each as wide as the viewport.
  window->TileHorizontally();
  EXPECT_EQ(subs[0]->x(), subs[1]->x());
  EXPECT_LT(subs[0]->y(), subs[1]->y());
  EXPECT_EQ(subs[0]->width(), window->MdiArea()->viewport()->width());
  // Vertical tiling sets the windows side by side, each as tall as the viewport.
  window->TileVertically();
  EXPECT_EQ(subs[0]->y(), subs[1]->y());
  EXPECT_LT(subs[0]->x(), subs[1]->x());
  EXPECT_EQ(subs[0]->height(), window->MdiArea()->viewport()->height());
}

TEST_F(MainWindowTest, SaveOfAnUntitledDocumentTakesTheChosenFile) {
  window->show();
  window->NewDocument();
  EditorWindow* editor = window->ActiveEditor();
  editor->Grid()->AppendBytes("fresh", 5);
  // An empty name stands for a cancelled save dialog.
  window->AskSaveName = [] { return QString(); };
  window->Save();
  EXPECT_EQ(editor->DocumentPath(), "<new>") << "a cancelled dialog changes nothing";
  EXPECT_TRUE(editor->Grid()->Modified());

  const QString target = Path(dir, "fresh.bin");
  window->AskSaveName = [&] { return target; };
  // Given a name, the document, its grid and its caption all take the chosen file, and the
  // modified flag clears.
  window->Save();
  EXPECT_EQ(editor->DocumentPath(), target);
  EXPECT_EQ(QString::fromStdString(editor->Grid()->FileName()), target);
  EXPECT_EQ(Captions(*window), QStringList{"fresh.bin"}) << "the window takes the file's name";
  EXPECT_FALSE(editor->Grid()->Modified());
}

TEST_F(MainWindowTest, SaveAsTakesTheNewNameSoTheNextSaveKeepsTheOriginal) {
  window->OpenFileByName(Path(dir, "a.bin"));
  EditorWindow* editor = window->ActiveEditor();
  editor->Grid()->AppendBytes("+", 1);
  const QString copy = Path(dir, "copy.bin");
  window->AskSaveName = [&] { return copy; };
  // Save As writes copy.bin with the appended "+" and makes it the document's file.
  window->SaveAs();
  EXPECT_EQ(editor->DocumentPath(), copy);
  EXPECT_EQ(QString::fromStdString(editor->Grid()->FileName()), copy);
  EXPECT_EQ(Captions(*window), QStringList{"copy.bin"});
  EXPECT_EQ(testutil::ReadFile(dir / "copy.bin"), (std::vector<uint8_t>{'a', 'l', 'p', 'h', 'a', '+'}));

  editor->Grid()->AppendBytes("!", 1);
  // The next Save goes to copy.bin, backs up its previous content in copy.bin.bak and leaves a.bin
  // as it was loaded.
  window->Save();
  EXPECT_EQ(testutil::ReadFile(dir / "a.bin"), (std::vector<uint8_t>{'a', 'l', 'p', 'h', 'a'}))
      << "the original is kept";
  EXPECT_EQ(testutil::ReadFile(dir / "copy.bin"), (std::vector<uint8_t>{'a', 'l', 'p', 'h', 'a', '+', '!'}));
  EXPECT_EQ(testutil::ReadFile(dir / "copy.bin.bak"), (std::vector<uint8_t>{'a', 'l', 'p', 'h', 'a', '+'}));
}

TEST_F(MainWindowTest, AFailedOpenLeavesNothingThatCouldBeSavedOverTheFile) {
  // A file the engine refuses to load (a FIFO here) keeps its content whatever the user does next.
  const QString fifo = Path(dir, "pipe");
  ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  {
    MessageBoxAnswerer answers({QMessageBox::Ok});
    // Opening the FIFO fails with one box, and its window is gone once deferred deletes have run.
    window->OpenForwardedFiles({fifo});
    EXPECT_EQ(answers.seen().size(), 1u);
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window->EditorWindows().isEmpty());

  // And a window that never loaded a file refuses to save over one.
  EditorWindow* editor = window->CreateEditorWindow("a.bin", Path(dir, "a.bin"), 0);
  editor->Grid()->AppendBytes("X", 1);
  // Saving that window throws instead of writing, so a.bin still holds "alpha".
  EXPECT_THROW(editor->SaveDocument(Path(dir, "a.bin")), std::exception);
  EXPECT_EQ(testutil::ReadFile(dir / "a.bin"), (std::vector<uint8_t>{'a', 'l', 'p', 'h', 'a'}));
}

TEST_F(MainWindowTest, AboutBoxTellsThePhysicalMemory) {
  // The zero-delay timer fires inside ShowAbout's modal loop, inspects the box and closes it so
  // ShowAbout returns.
  QTimer::singleShot(0, [] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    auto* memory = box->findChild<QLabel*>("MemoryLabel");
    ASSERT_NE(memory, nullptr);
    // The text must start with "Physical memory: " and end in " KB"; the number between them is
    // not checked.
    EXPECT_TRUE(memory->text().startsWith("Physical memory: "));
    EXPECT_TRUE(memory->text().endsWith(" KB"));
    box->close();
  });
  window->ShowAbout();
}

namespace {

// Texts of the menu bar's top-level entries, in order, with their & markers.
QStringList MenuTitles(const MainWindow& frame) {
  QStringList titles;
  for (QAction* action : frame.menuBar()->actions()) titles << action->text();
  return titles;
}

}  // namespace

TEST_F(MainWindowTest, ActiveWindowsMenusStandBetweenFileAndWindows) {
  window->show();
  // With no document, only the frame's own three menus are present.
  EXPECT_EQ(MenuTitles(*window), (QStringList{"&File", "&Windows", "&Help"}));
  window->OpenFileByName(Path(dir, "a.bin"));
  window->OpenFileByName(Path(dir, "b.bin"));
  const auto subs = window->MdiArea()->subWindowList(QMdiArea::CreationOrder);
  window->MdiArea()->setActiveSubWindow(subs[0]);
  // An active editor puts its Edit, Format and Tools menus between File and Windows.
  EXPECT_EQ(MenuTitles(*window), (QStringList{"&File", "&Edit", "F&ormat", "&Tools", "&Windows", "&Help"}));
  auto* first = qobject_cast<EditorWindow*>(subs[0]->widget());
  auto* second = qobject_cast<EditorWindow*>(subs[1]->widget());
  // The Format entry in the bar is the first editor's own menu action.
  EXPECT_TRUE(window->menuBar()->actions().contains(first->Menus()->Format()->menuAction()));
  window->MdiArea()->setActiveSubWindow(subs[1]);
  // Switching the active window swaps the first editor's menus for the second's.
  EXPECT_FALSE(window->menuBar()->actions().contains(first->Menus()->Format()->menuAction()));
  EXPECT_TRUE(window->menuBar()->actions().contains(second->Menus()->Format()->menuAction()));
  {
    // No box is expected, since neither document was changed.
    MessageBoxAnswerer answers({});
    window->MdiArea()->closeAllSubWindows();
  }
  // The sub-windows go through deferred deletion, so those events run before the menus are read
  // again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(MenuTitles(*window), (QStringList{"&File", "&Windows", "&Help"}));
}

TEST_F(MainWindowTest, AForwardedOpenKeepsTheFrameMaximisedAndGivesTheGridTheKeyboard) {
  window->showMaximized();
  // Maximised and then minimised, as a frame may be when another start forwards a file.
  window->showMinimized();
  window->OpenForwardedFiles({Path(dir, "a.bin")});
  QApplication::processEvents();
  // The forwarded open brings the frame back to its maximised state, not to a normal size.
  EXPECT_TRUE(window->windowState().testFlag(Qt::WindowMaximized));
  EXPECT_FALSE(window->isMinimized());
  ASSERT_NE(window->ActiveEditor(), nullptr);
  EXPECT_TRUE(window->ActiveEditor()->Grid()->hasFocus() ||
              QApplication::focusWidget() == window->ActiveEditor()->Grid());
}

TEST_F(MainWindowTest, DocumentKeysCloseAndSwitch) {
  window->show();
  window->OpenFileByName(Path(dir, "a.bin"));
  window->OpenFileByName(Path(dir, "b.bin"));
  const MainCommands& c = window->Commands();
  EXPECT_EQ(c.closeDocument->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
  EXPECT_EQ(c.nextDocument->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Tab));
  testutil::RunPostedEvents();
  EditorWindow* before = window->ActiveEditor();
  ASSERT_NE(before, nullptr);
  // Next Document makes the other window active, and Close Document then closes that one, leaving
  // the first.
  c.nextDocument->trigger();
  EditorWindow* after = window->ActiveEditor();
  EXPECT_NE(after, before);
  c.closeDocument->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(window->EditorWindows().size(), 1);
  EXPECT_EQ(window->EditorWindows()[0], before) << "Ctrl+F4 closed the active document";
}

TEST_F(MainWindowTest, AFirstRunFitsTheScreen) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // The fixture cleared the settings, so this is a first run with no stored place.
  EXPECT_TRUE(available.contains(window->geometry()))
      << available.width() << "x" << available.height() << " " << window->x() << "," << window->y() << " "
      << window->width() << "x" << window->height();
}

TEST_F(MainWindowTest, EveryFileCommandHasItsOwnAcceleratorLetter) {
  const MainCommands& c = window->Commands();
  QMap<QChar, QString> taken;
  // All File menu commands are checked together, so no two may share a letter.
  for (QAction* action : {c.newDocument, c.open, c.insertFile, c.appendFile, c.fileCompare, c.save, c.saveAs,
                          c.saveSelectionAs, c.memoryDump, c.diskDump, c.print, c.exit}) {
    QString text = action->text();
    // A doubled ampersand shows a literal "&", so it is removed before the single accelerator
    // marker is counted.
    text.remove(QStringLiteral("&&"));
    ASSERT_EQ(text.count(QLatin1Char('&')), 1) << action->text().toStdString();
    // The letter after the marker is lower-cased, so the upper and lower case of one letter count
    // as the same letter.
    const QChar letter = text.at(text.indexOf(QLatin1Char('&')) + 1).toLower();
    EXPECT_FALSE(taken.contains(letter)) << action->text().toStdString() << " and " << taken.value(letter).toStdString()
                                         << " share " << letter.toLatin1();
    taken.insert(letter, action->text());
  }
}

TEST_F(MainWindowTest, ACancelledOpenClosesItsWindowQuietlyAndEndsItsList) {
  // Large enough (sparse, so cheap) that its load brings up the progress window.
  const std::filesystem::path big = dir / "big.bin";
  std::ofstream(big).close();
  // 2000 << 20 bytes is 2000 MiB, that is 2,097,152,000 bytes.
  std::filesystem::resize_file(big, std::uintmax_t{2000} << 20);
  window->show();
  window->OpenFileByName(Path(dir, "a.bin"));
  bool cancelled = false;
  // The script cancels the progress window whenever it comes up as a modal, and notes that it did.
  testutil::ModalScript script({[&](QWidget* modal) {
    if (auto* progress = qobject_cast<QProgressDialog*>(modal)) {
      progress->cancel();
      cancelled = true;
    }
  }});
  // b.bin follows the big file, so the test can see that cancelling ends the list.
  window->OpenForwardedFiles({Path(dir, "big.bin"), Path(dir, "b.bin")});
  if (!cancelled) GTEST_SKIP() << "the load ended before its progress window came up";
  // A cancelled load shows no box at all, and the message is built only if one appeared.
  EXPECT_TRUE(script.boxes().empty()) << script.boxes().front().text.toStdString();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Captions(*window), QStringList{"a.bin"});
  ASSERT_NE(window->ActiveEditor(), nullptr);
  // a.bin, opened earlier, remains the active document.
  EXPECT_EQ(window->ActiveEditor()->DocumentPath(), Path(dir, "a.bin"));
}
