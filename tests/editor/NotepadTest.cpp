#include <gtest/gtest.h>

#include <QMimeData>
#include <QTabBar>
#include <QUrl>

#include "editor/ui/Notepad.h"

#include "editor/ui/NotepadPanel.h"
#include "tests/common/QtTestSupport.h"
#include "tests/common/TempDir.h"

using editor::Notepad;
using editor::NotepadPanel;

TEST(Notepad, StatusLineFollowsTheCaret) {
  testutil::EnsureApplication();
  NotepadPanel panel;
  EXPECT_EQ(panel.StatusStrip()->tabText(0).toStdString(), "<no text>");
  panel.Editor()->setPlainText("first\nsecond line");
  QTextCursor cursor = panel.Editor()->textCursor();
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
  drop.setUrls({QUrl::fromLocalFile(QString::fromStdString((dir / "b.txt").string())),
                QUrl::fromLocalFile(QString::fromStdString((dir / "a.txt").string()))});
  notepad.insertFromMimeData(&drop);
  EXPECT_EQ(notepad.toPlainText(), "notes\nbeta\ngamma\nalpha");
  EXPECT_FALSE(notepad.AppendFile(QString::fromStdString((dir / "missing.txt").string())));
}

TEST(NotepadPanel, StatusStripShowsOnlyWhileExpanded) {
  testutil::EnsureApplication();
  NotepadPanel panel;
  panel.show();
  EXPECT_TRUE(panel.StatusStrip()->isVisible());
  EXPECT_EQ(panel.height(), NotepadPanel::kExpandedHeight);
  panel.SetExpanded(false);
  EXPECT_FALSE(panel.StatusStrip()->isVisible());
  EXPECT_FALSE(panel.Editor()->isVisible());
  EXPECT_LT(panel.height(), 60);
}
