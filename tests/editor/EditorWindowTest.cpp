/*
 * Exercises editor windows as a whole: stored format choices, inserting and appending files,
 * saving a selection, undo naming, the context menu, one refresh per change driven by the grid's
 * signals, keyboard focus, first layout, the status bar, saving into an unwritable folder, names
 * that are not UTF-8, and files replaced on disk. The fixture writes a.bin ("alpha") and b.bin
 * ("beta") afresh and clears the settings before each test. It keeps every window it opens in a
 * vector, so a test can close one window and open another. Refreshes are checked through the
 * stateShown signal, status labels and the window title.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <cstring>
#include <filesystem>

#include "tests/common/BytesText.h"
#include "editor/ui/AppSettings.h"
#include "editor/ui/DataInspector.h"
#include "editor/ui/DiskChangeBar.h"
#include "editor/ui/EditorMenus.h"
#include "editor/ui/EditorWindow.h"
#include "editor/ui/InspectorTree.h"
#include "editor/ui/NotepadPanel.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/FileNameCodec.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/WriteTarget.h"
#include "engine/widget/EditorHexGrid.h"
#include "tests/common/ErrorText.h"
#include "tests/common/QtTestSupport.h"
#include "tests/common/ScratchMount.h"
#include "tests/common/StuckFifo.h"
#include "tests/common/TempDir.h"

using editor::EditorMenus;
using editor::EditorWindow;
using engine::EditorHexGrid;
using testutil::MessageBoxAnswerer;
using testutil::TempDir;

class EditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testutil::EnsureApplication();
    testutil::WriteFile(dir / "a.bin", std::string("alpha"));
    testutil::WriteFile(dir / "b.bin", std::string("beta"));
    editor::AppSettings().clear();
  }
  // Gives the full path in the fixture's temporary folder as a QString.
  QString Path(const char* name) const { return QString::fromStdString((dir / name).string()); }
  // A shown document window on one of the fixture's files.
  EditorWindow* Open(const char* name) {
    // The vector owns each window until the fixture ends. The returned pointer stays valid because
    // growing the vector moves only the unique_ptrs, not the windows.
    windows.push_back(std::make_unique<EditorWindow>());
    EditorWindow* editor = windows.back().get();
    editor->show();
    editor->LoadDocument(Path(name));
    return editor;
  }
  TempDir dir;
  std::vector<std::unique_ptr<EditorWindow>> windows;
};

TEST_F(EditorWindowTest, FormatChoicesAreStoredForTheNextWindow) {
  // Choosing the second line size gives 32 bytes per row, and decimal offsets are chosen too.
  // Unicode characters are refused with a box because the document's size, 5, is odd. The next
  // window opened starts with the stored line size and offset format, and its menu checks agree.
  EditorWindow* editor = Open("a.bin");  // five bytes: an odd size
  editor->Menus()->Commands().lineSize[1]->trigger();
  editor->Menus()->Commands().offsetDec->trigger();
  EXPECT_EQ(editor->Grid()->BytesPerRow(), 32);
  {
    MessageBoxAnswerer answers({QMessageBox::Ok});
    editor->Menus()->Commands().unicodeChars->trigger();
    ASSERT_EQ(answers.seen().size(), 1u) << "unicode mode is refused for odd sizes";
  }
  EXPECT_FALSE(editor->Menus()->Commands().unicodeChars->isChecked());
  EXPECT_FALSE(editor->Menus()->Commands().unicodeBigEndian->isEnabled());
  editor->close();

  EditorWindow* next = Open("b.bin");
  EXPECT_EQ(next->Grid()->BytesPerRow(), 32);
  EXPECT_EQ(next->Grid()->OffsetFormatText(), "a:|");
  EXPECT_TRUE(next->Menus()->Commands().lineSize[1]->isChecked());
  EXPECT_TRUE(next->Menus()->Commands().offsetDec->isChecked());
  EXPECT_FALSE(next->Menus()->Commands().lineSize[0]->isChecked());
}

TEST_F(EditorWindowTest, InsertAndAppendAreOneUndoStepEach) {
  EditorWindow* editor = Open("a.bin");
  EditorHexGrid* hexed = editor->Grid();
  // Inserting at the caret's start puts "beta" before "alpha", and appending adds it after, giving
  // "betaalphabeta". Each action is its own named undo step, and a missing file throws without
  // changing the size.
  editor->InsertFile(Path("b.bin"));
  editor->AppendFile(Path("b.bin"));
  const std::string expected = "betaalphabeta";
  EXPECT_EQ(AsText(hexed->Bytes()), expected);
  EXPECT_EQ(hexed->UndoDescription(), "Append File");
  hexed->Undo();
  EXPECT_EQ(hexed->UndoDescription(), "Insert File");
  hexed->Undo();
  EXPECT_EQ(AsText(hexed->Bytes()), "alpha");
  EXPECT_THROW(editor->InsertFile(Path("missing.bin")), std::exception);
  EXPECT_EQ(hexed->DataSize(), 5) << "a file that cannot be read changes nothing";
}

// Insert File and Append File read only regular files, say what anything
// else is, and ask before reading a very large file whole.
TEST_F(EditorWindowTest, InsertAndAppendTakeOnlyRegularFilesAndAskAboutLargeOnes) {
  EditorWindow* editor = Open("a.bin");
  // WasWaitedOn confirms that refusing the FIFO never blocked on opening it.
  testutil::StuckFifo fifo(dir / "fifo");
  const struct {
    QString name;
    std::string reason;
  } refused[] = {{QString::fromStdString(fifo.string()), "It is a FIFO, not a regular file."},
                 {"/dev/null", "It is a character device, not a regular file."}};
  for (const auto& r : refused) {
    const std::string error = testutil::ErrorOf<engine::EFOpenError>([&] { editor->AppendFile(r.name); });
    EXPECT_EQ(error, "Cannot open " + r.name.toStdString() + ".\n(" + r.reason + ")");
  }
  EXPECT_FALSE(fifo.WasWaitedOn());

  const std::filesystem::path big = dir / "big.bin";
  testutil::WriteFile(big, std::string());
  // resize_file makes the file one byte over kAskBeforeReadingAbove without writing its contents,
  // which is enough to raise the question. Answering No reads nothing and leaves no undo step.
  std::filesystem::resize_file(big, engine::kAskBeforeReadingAbove + 1);
  MessageBoxAnswerer answers({QMessageBox::No});
  editor->InsertFile(QString::fromStdString(big.string()));
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_TRUE(answers.seen()[0].text.startsWith(QString::fromStdString(big.string()) + " is "));
  EXPECT_EQ(editor->Grid()->DataSize(), 5) << "declined: nothing read";
  EXPECT_FALSE(editor->Grid()->CanUndo());
}

TEST_F(EditorWindowTest, SaveSelectionAsWritesOnlyTheSelectedBytes) {
  EditorWindow* editor = Open("a.bin");
  // The ends are given as 3 then 1, and bytes 1 to 3 of "alpha" are "lph", so the order of the two
  // ends does not matter. Saving a part leaves the document unmodified.
  editor->Grid()->SetSelection(3, 1);
  editor->SaveSelectionAs(Path("part.bin"));
  EXPECT_EQ(testutil::ReadFile(dir / "part.bin"), (std::vector<uint8_t>{'l', 'p', 'h'}));
  EXPECT_FALSE(editor->Grid()->Modified());
}

TEST_F(EditorWindowTest, EditMenuUndoCarriesTheStepName) {
  EditorWindow* editor = Open("a.bin");
  editor->AppendFile(Path("b.bin"));
  testutil::RunPostedEvents();
  // The Undo action names the step and keeps the Ctrl+Z shortcut, and after undoing, Redo becomes
  // available.
  QAction* undo = editor->Menus()->Commands().undo;
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_EQ(undo->text(), "Undo Append File");
  EXPECT_TRUE(undo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
  undo->trigger();
  testutil::RunPostedEvents();
  EXPECT_EQ(editor->Grid()->DataSize(), 5);
  EXPECT_TRUE(editor->Menus()->Commands().redo->isEnabled());
}

TEST_F(EditorWindowTest, GridContextMenuSharesTheEditCommands) {
  EditorMenus* menus = Open("a.bin")->Menus();
  QStringList items;
  // Separators are recorded as "-", so the list fixes both the order of the commands and where the
  // groups break.
  for (QAction* action : menus->HexPopup()->actions()) items << (action->isSeparator() ? "-" : action->objectName());
  EXPECT_EQ(items, (QStringList{"cmUndo", "cmRedo", "-", "cmCut", "cmCopy", "cmPaste", "-", "cmInsertNibble",
                                "cmDeleteNibble", "-", "cmFind", "cmFindnext", "-", "cmGoto", "-", "cmClearCompare"}));
  EXPECT_EQ(menus->HexPopup()->actions().constLast()->text(), "Clear Compare Results");
}

TEST_F(EditorWindowTest, TypingInTheGridShowsTheDocumentModified) {
  EditorWindow* editor = Open("a.bin");
  // The typed digit marks the document modified at once. After posted events, a status label reads
  // "Modified" and the title gains " *".
  QTest::keyClick(editor->Grid(), Qt::Key_7);
  EXPECT_TRUE(editor->Grid()->Modified());
  testutil::RunPostedEvents();
  bool shown = false;
  for (QLabel* label : editor->findChildren<QLabel*>()) shown |= label->text() == "Modified";
  EXPECT_TRUE(shown) << "the grid's signals ran the refresh";
  EXPECT_EQ(editor->windowTitle(), "a.bin *");
}

// Whatever changes the document or the caret, and however it is done, the
// window shows it once, from the grid's signals.
TEST_F(EditorWindowTest, TheWindowShowsEachChangeOnceFromTheGridsSignals) {
  // Each step clears the spy, acts, runs posted events, then checks how many times stateShown
  // fired, the title, and that some status label has the expected text. A burst of typing and a
  // selection still counts as one update. SCOPED_TRACE labels any failure with the step's
  // description.
  EditorWindow* editor = Open("a.bin");
  testutil::RunPostedEvents();
  QSignalSpy shown(editor, &EditorWindow::stateShown);
  const auto labels = [&] {
    QStringList texts;
    for (QLabel* label : editor->findChildren<QLabel*>()) texts << label->text();
    return texts;
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    int updates;
    QString title;
    const char* label;  // a status panel's text afterwards
  };
  const Step steps[] = {
      {.what = "nothing happened", .act = [] {}, .updates = 0, .title = "a.bin", .label = "OVR"},
      {.what = "a burst of typing and caret moves",
       .act = [&] { QTest::keyClicks(editor->Grid(), "4142"), editor->Grid()->SetSelection(0, 1); },
       .updates = 1,
       .title = "a.bin *",
       .label = "Selected: 2 bytes"},
      {.what = "the insert key",
       .act = [&] { QTest::keyClick(editor->Grid(), Qt::Key_Insert); },
       .updates = 1,
       .title = "a.bin *",
       .label = "INS"},
      {.what = "undo through the menu",
       .act = [&] { editor->Menus()->Commands().undo->trigger(); },
       .updates = 1,
       .title = "a.bin *",
       .label = "Modified"},
      {.what = "a save",
       .act = [&] { editor->SaveDocument(editor->DocumentPath()); },
       .updates = 1,
       .title = "a.bin",
       .label = ""},
      {.what = "a Format command",
       .act = [&] { editor->Menus()->Commands().translation[4]->trigger(); },
       .updates = 1,
       .title = "a.bin",
       .label = "EBCDIC Codepage 038"},
      {.what = "the start offset",
       .act = [&] { editor->SetStartOffset(2); },
       .updates = 1,
       .title = "a.bin",
       .label = "EBCDIC Codepage 038"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    shown.clear();
    step.act();
    testutil::RunPostedEvents();
    EXPECT_EQ(shown.count(), step.updates);
    EXPECT_EQ(editor->windowTitle(), step.title);
    EXPECT_TRUE(labels().contains(step.label)) << labels().join('|').toStdString();
  }
  // The save step leaves no undo history, so Undo ends disabled.
  EXPECT_FALSE(editor->Menus()->Commands().undo->isEnabled()) << "a save leaves nothing to undo";
}

TEST_F(EditorWindowTest, TheGridKeepsTheKeyboardAcrossSaves) {
  // Each of ten rounds types through whatever widget holds the focus and saves. A save that moved
  // the focus elsewhere would fail the next round's assertion.
  EditorWindow* editor = Open("a.bin");
  editor->activateWindow();
  editor->Grid()->setFocus();
  QApplication::processEvents();
  for (int round = 0; round < 10; ++round) {
    // Keys go where the application sends them: to the focus widget.
    QWidget* target = QApplication::focusWidget();
    ASSERT_EQ(target, editor->Grid()) << "round " << round;
    QTest::keyClick(target, Qt::Key_4);
    QTest::keyClick(target, Qt::Key_1);
    EXPECT_TRUE(editor->Grid()->Modified());
    editor->SaveDocument(editor->DocumentPath());
    QApplication::processEvents();
    EXPECT_FALSE(editor->Grid()->Modified());
  }
  EXPECT_EQ(QApplication::focusWidget(), editor->Grid());
}

TEST_F(EditorWindowTest, ANewDocumentTakesTypingAtOnce) {
  windows.push_back(std::make_unique<EditorWindow>());
  EditorWindow* editor = windows.back().get();
  editor->show();
  // An untitled document starts empty. Typing "4142" yields two bytes, 0x41 and 0x42, one per pair
  // of hex digits.
  editor->StartUntitled();
  testutil::RunPostedEvents();
  EXPECT_EQ(editor->Menus()->Commands().undo->text(), "Undo") << "nothing to undo reads plainly";
  QTest::keyClicks(editor->Grid(), "4142");
  ASSERT_EQ(editor->Grid()->DataSize(), 2) << "typed hex is never silently ignored";
  EXPECT_EQ(editor->Grid()->ReadByte(0), 0x41);
  EXPECT_EQ(editor->Grid()->ReadByte(1), 0x42);
}

// A first window gives the rows to the grid: the notepad waits collapsed, and
// no value of the inspector's open rows is cut.
TEST_F(EditorWindowTest, FirstLayoutShowsTheGridAndEveryInspectorValueWhole) {
  const double value = -1e28;  // 32 characters in fixed notation, the longest float kept so
  std::string bytes(8, '\0');
  // The double's 8 in-memory bytes become the file, so the inspector shows that value.
  std::memcpy(bytes.data(), &value, 8);
  testutil::WriteFile(dir / "f.bin", bytes);
  EditorWindow* editor = Open("f.bin");
  testutil::RunPostedEvents();
  QApplication::processEvents();
  EXPECT_FALSE(editor->ToolPanel()->Expanded());
  // The grid takes more than three quarters of the window's height while the notepad stays
  // collapsed.
  EXPECT_GT(editor->Grid()->height(), editor->height() * 3 / 4);

  QTreeWidget* tree = editor->Inspector()->Tree();
  // Only items whose ancestors are all expanded and which have a value are checked. The value's
  // right edge is column 1's start plus the text width, and it must fit within the viewport.
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    bool shown = true;
    for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) shown = shown && p->isExpanded();
    if (!shown || (*it)->text(1).isEmpty()) continue;
    const int right =
        tree->header()->sectionViewportPosition(1) + tree->fontMetrics().horizontalAdvance((*it)->text(1));
    EXPECT_LE(right, tree->viewport()->width()) << (*it)->text(0).toStdString() << " " << (*it)->text(1).toStdString();
  }
}

TEST_F(EditorWindowTest, StatusBarShowsWhereTheCaretIsAndWhatTypingDoes) {
  EditorWindow* editor = Open("a.bin");
  // Selecting 1 to 3 gives "Selected: 3 bytes" next to the default "OVR" and "ANSI" labels.
  // Choosing the fifth translation shows the EBCDIC label and sets the grid's translation.
  editor->Grid()->SetSelection(1, 3);
  testutil::RunPostedEvents();
  QStringList texts;
  for (QLabel* label : editor->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("Selected: 3 bytes")) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains("OVR"));
  EXPECT_TRUE(texts.contains("ANSI"));
  editor->Menus()->Commands().translation[4]->trigger();
  testutil::RunPostedEvents();
  texts.clear();
  for (QLabel* label : editor->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("EBCDIC Codepage 038"));
  EXPECT_EQ(editor->Grid()->Translation(), engine::TranslationKind::Ebcdic);
}

TEST_F(EditorWindowTest, AFileInAFolderThatCannotBeWrittenIsWrittenInPlaceOnlyWhenTheUserAgrees) {
  ReadOnlyFolder folder;
  // Skipped when no scratch file system can be mounted. Saving into the locked folder asks
  // kInPlaceQuestion: No keeps "old" and the document modified, Yes writes "old+" in place and
  // clears the modified flag.
  if (!folder.available()) GTEST_SKIP() << "cannot mount a scratch file system";
  folder.add("data.bin", "old");
  ASSERT_TRUE(folder.lock({"data.bin"}));
  const QString file = QString::fromStdString((folder.path() / "data.bin").string());
  windows.push_back(std::make_unique<EditorWindow>());
  EditorWindow* editor = windows.back().get();
  editor->LoadDocument(file);
  editor->Grid()->AppendBytes("+", 1);
  {
    MessageBoxAnswerer answers({QMessageBox::No});
    EXPECT_FALSE(editor->SaveDocument(file));
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].text, EditorWindow::kInPlaceQuestion);
  }
  EXPECT_EQ(testutil::ReadFile(folder.path() / "data.bin"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_TRUE(editor->Grid()->Modified());
  {
    MessageBoxAnswerer answers({QMessageBox::Yes});
    EXPECT_TRUE(editor->SaveDocument(file));
  }
  EXPECT_EQ(testutil::ReadFile(folder.path() / "data.bin"), (std::vector<uint8_t>{'o', 'l', 'd', '+'}));
  EXPECT_FALSE(editor->Grid()->Modified());
}

// A name that is not valid UTF-8 loads by its bytes and shows alike in the
// caption, the tool tip and the status bar: each stray byte as U+FFFD.
TEST_F(EditorWindowTest, ANameThatIsNotTextShowsAlikeEverywhere) {
  // The name holds the single byte 0xE9, which is not valid UTF-8 on its own. Going through
  // DecodeFileName still loads all 4 bytes of the file, so the bytes of the name are kept.
  const std::string name = (dir / "caf\xE9.bin").string();
  testutil::WriteFile(name, std::string("data"));
  windows.push_back(std::make_unique<EditorWindow>());
  EditorWindow* editor = windows.back().get();
  editor->show();
  editor->LoadDocument(QString::fromStdU16String(engine::DecodeFileName(name)));
  EXPECT_EQ(editor->windowTitle(), QString::fromUtf8("caf\xEF\xBF\xBD.bin"));
  EXPECT_TRUE(editor->toolTip().endsWith(QString::fromUtf8("/caf\xEF\xBF\xBD.bin"))) << editor->toolTip().toStdString();
  EXPECT_EQ(editor->Grid()->DataSize(), 4);
}

// Another program changing the file under the window: the window says so as
// soon as the file system tells, Save waits for the user's choice, and Reload
// shows the new file with the keyboard still on the grid.
TEST_F(EditorWindowTest, AFileChangedOnDiskIsNoticedAtOnceAndCanBeReloaded) {
  // A new file renamed over a.bin replaces it, and the notice appears within 5 seconds, polled
  // every 20 ms. Saving is then refused with ReplacedOnDiskText. The modified flag is set so
  // Reload must ask first, and answering Yes loads "gamma!" and hides the notice.
  EditorWindow* editor = Open("a.bin");
  editor->activateWindow();
  editor->Grid()->setFocus();
  auto* notice = editor->DiskChangeNotice();
  EXPECT_FALSE(notice->isVisible());
  testutil::WriteFile(dir / "new.bin", std::string("gamma!"));
  std::filesystem::rename(dir / "new.bin", dir / "a.bin");
  QElapsedTimer waited;
  waited.start();
  while (!notice->isVisible() && waited.elapsed() < 5000) QTest::qWait(20);
  ASSERT_TRUE(notice->isVisible());
  const QString text = notice->findChild<QLabel*>()->text();
  EXPECT_TRUE(text.startsWith("a.bin changed on disk: another file took its name.")) << text.toStdString();
  EXPECT_EQ(testutil::ErrorOf([&] { editor->SaveDocument(Path("a.bin")); }),
            engine::ReplacedOnDiskText((dir / "a.bin").string()));

  editor->Grid()->SetModifiedFlag(true);
  {
    MessageBoxAnswerer answers({QMessageBox::Yes});
    notice->findChild<QPushButton*>("DiskChangeReload")->click();
    ASSERT_EQ(answers.seen().size(), 1u) << "reloading asks before it drops changes";
  }
  EXPECT_EQ(AsText(editor->Grid()->Bytes()), "gamma!");
  EXPECT_FALSE(editor->Grid()->Modified());
  EXPECT_FALSE(notice->isVisible());
  // The window gives the keyboard back to the grid once the box is gone.
  EXPECT_EQ(editor->focusWidget(), editor->Grid());
  // After the reload, the window tracks the new file, so this save goes ahead.
  editor->SaveDocument(Path("a.bin"));  // saving is no longer refused
}
