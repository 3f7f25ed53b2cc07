/*
 * Tests the notepad widgets under a running Qt application. The status strip follows the caret and
 * selection, and dropped file URLs are read and appended in list order. Entries that are not
 * regular files are refused and listed together in one error box. A failed save leaves the old
 * file and no other file behind, and the panel stays collapsed until results arrive.
 */
#include <gtest/gtest.h>

#include <QMimeData>
#include <QTabBar>
#include <QUrl>

#include "editor/ui/Notepad.h"

#include "editor/ui/NotepadPanel.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/FileUri.h"
#include "tests/common/StuckFifo.h"
#include "tests/common/QtTestSupport.h"
#include "tests/common/ScratchMount.h"
#include "tests/common/TempDir.h"

using editor::Notepad;
using editor::NotepadPanel;

TEST(Notepad, StatusLineFollowsTheCaret) {
  // Each widget test first makes sure a Qt application exists.
  testutil::EnsureApplication();
  NotepadPanel panel;
  EXPECT_EQ(panel.StatusStrip()->tabText(0).toStdString(), "<no text>");
  panel.Editor()->setPlainText("first\nsecond line");
  QTextCursor cursor = panel.Editor()->textCursor();
  // "first\n" takes positions 0 to 5, so 8 is index 2 of "second". With the anchor at 8 and the
  // caret at 10, two characters are selected. The caret then stands before 'n' (0x6e) at column 10
  // - 6 + 1 = 5.
  cursor.setPosition(8);  // in "second", before the "c"
  cursor.setPosition(10, QTextCursor::KeepAnchor);
  panel.Editor()->setTextCursor(cursor);
  EXPECT_EQ(panel.StatusStrip()->tabText(0).toStdString(), " Line: 2   Col: 5   Lines: 2   Char: 6e   Sel: 2 ");
}

namespace {
// Drops end in insertFromMimeData; the test calls it directly.
struct DropTarget : Notepad {
  using Notepad::insertFromMimeData;
};
}  // namespace

TEST(Notepad, DroppedFilesAreAppendedInOrder) {
  testutil::EnsureApplication();
  testutil::TempDir dir;
  testutil::WriteFile(dir / "a.txt", std::string("alpha\n"));
  testutil::WriteFile(dir / "b.txt", std::string("beta\ngamma\n"));
  DropTarget notepad;
  notepad.setPlainText("notes");
  QMimeData drop;
  // b.txt is listed before a.txt. The result shows the files in list order, each after a newline
  // and with its own final newline dropped.
  drop.setUrls({QUrl::fromLocalFile(QString::fromStdString((dir / "b.txt").string())),
                QUrl::fromLocalFile(QString::fromStdString((dir / "a.txt").string()))});
  notepad.insertFromMimeData(&drop);
  EXPECT_EQ(notepad.toPlainText(), "notes\nbeta\ngamma\nalpha");
}

// A dropped or pasted list may name anything: what is not a regular file is
// not read (a FIFO would stall the program), and one box names every entry
// that was refused, with the reason.
TEST(Notepad, RefusedEntriesOfAListAreToldInOneBox) {
  testutil::EnsureApplication();
  testutil::TempDir dir;
  testutil::StuckFifo fifo(dir / "fifo");
  // The file name holds a Latin-1 byte rather than UTF-8. The file is still read, and its CRLF
  // ending is dropped.
  testutil::WriteFile(dir / "caf\xE9.txt", std::string("latin name\r\n"));
  DropTarget notepad;
  QMimeData drop;
  std::string list;
  for (const std::string& name : {fifo.string(), (dir / "caf\xE9.txt").string(), std::string("/dev/null"),
                                  (dir / "missing").string()}) {
    // Each entry becomes a file URI, and the lines end in CRLF, as in a text/uri-list.
    list += engine::FileUriOf(name) + "\r\n";
  }
  drop.setData(QStringLiteral("text/uri-list"), QByteArray(list.data(), static_cast<qsizetype>(list.size())));
  // Answers any message box and records the caption and text of each one shown.
  testutil::MessageBoxAnswerer answers({});
  notepad.insertFromMimeData(&drop);
  // The FIFO must never be opened for reading, since that would block.
  EXPECT_FALSE(fifo.WasWaitedOn());
  EXPECT_EQ(notepad.toPlainText(), "latin name");
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].caption, "Error");
  EXPECT_EQ(answers.seen()[0].text.toStdString(),
            "Cannot open " + fifo.string() + ".\n(It is a FIFO, not a regular file.)\n"
            "Cannot open /dev/null.\n(It is a character device, not a regular file.)\n"
            "Cannot open " + (dir / "missing").string() + ".\n(No such file or directory.)");
}

// The notes replace the file only once written whole: a full disk keeps the
// old notes and says why the save failed.
TEST(Notepad, SaveToFileKeepsTheOldNotesWhenItFails) {
  testutil::EnsureApplication();
  // A 64k scratch file system that the second save can fill; the test is skipped where it cannot
  // be mounted.
  ScratchMount disk("size=64k");
  if (!disk.available()) GTEST_SKIP() << "cannot mount a scratch file system";
  const auto file = disk.path() / "notes.txt";
  const QString path = QString::fromStdString(file.string());
  Notepad notepad;
  notepad.setPlainText(QString::fromUtf8("caf\xC3\xA9\nline two"));
  notepad.SaveToFile(path);
  const std::vector<uint8_t> saved = testutil::ReadFile(file);
  EXPECT_EQ(std::string(saved.begin(), saved.end()), "caf\xC3\xA9\nline two");

  // 100 * 1024 characters of 'x' do not fit in the 64k file system.
  notepad.setPlainText(QString(100 * 1024, QLatin1Char('x')));
  try {
    notepad.SaveToFile(path);
    FAIL() << "the notes should not fit";
  } catch (const engine::EWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
  }
  // The old bytes are still in the file and the directory holds only that file, so no partly
  // written file is left behind.
  EXPECT_EQ(testutil::ReadFile(file), saved);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.path()), std::filesystem::directory_iterator()), 1);
}

TEST(NotepadPanel, StatusStripShowsOnlyWhileExpanded) {
  testutil::EnsureApplication();
  NotepadPanel panel;
  panel.show();
  // While collapsed only the bar shows, under 60 pixels tall.
  EXPECT_FALSE(panel.Expanded()) << "an empty notepad starts as its bar";
  EXPECT_FALSE(panel.StatusStrip()->isVisible());
  EXPECT_FALSE(panel.Editor()->isVisible());
  EXPECT_LT(panel.height(), 60);
  // Appending results expands the panel to kExpandedHeight and shows both the status strip and the
  // editor.
  panel.AppendResults(QStringLiteral("found"));
  EXPECT_TRUE(panel.Expanded()) << "results open it";
  EXPECT_TRUE(panel.StatusStrip()->isVisible());
  EXPECT_EQ(panel.height(), NotepadPanel::kExpandedHeight);
  EXPECT_EQ(panel.Editor()->toPlainText(), "found");
}
