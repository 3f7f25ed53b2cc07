/*
 * Tests the main window's recent-files list: its menu items, their place at the end of the File
 * menu, and how the list is stored in and read back from the application settings. Each test
 * clears the settings and writes six small files, then opens files through MainWindow and checks
 * menu texts with ItemTexts and the saved order with StoredNames. Restart replaces the window so
 * the list is rebuilt from storage, which is how persistence, a hand-written settings file and a
 * name that is not UTF-8 are checked.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include "editor/ui/AppSettings.h"
#include "editor/ui/EditorWindow.h"
#include "engine/widget/EditorHexGrid.h"
#include "shell/ui/FileNameBytes.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/RecentFilesMenu.h"
#include "tests/common/QtTestSupport.h"
#include "tests/common/TempDir.h"

using shell::MainWindow;
using testutil::MessageBoxAnswerer;
using testutil::TempDir;

namespace {

QStringList ItemTexts(const MainWindow& frame) {
  QStringList texts;
  for (QAction* item : frame.RecentFiles()->Items()) texts << item->text();
  return texts;
}

// Syncs first so writes from the window's own QSettings object are read. It reads Count entries
// H0, H1, ... and keeps each value's text before its first QChar(8), e.g. a stored path followed
// by QChar(8) gives the path.
QStringList StoredNames(QSettings& settings) {
  settings.sync();
  settings.beginGroup(shell::RecentFilesMenu::kGroup);
  QStringList names;
  for (int i = 0; i < settings.value("Count").toInt(); ++i) {
    names << settings.value(QStringLiteral("H%1").arg(i)).toString().section(QChar(8), 0, 0);
  }
  settings.endGroup();
  return names;
}

}  // namespace

class RecentFilesMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testutil::EnsureApplication();
    // Clearing first keeps an earlier test's list from loading into the new window.
    editor::AppSettings().clear();
    for (const char* name : {"1.bin", "2.bin", "3.bin", "4.bin", "5.bin", "6.bin"})
      testutil::WriteFile(dir / name, std::string("x"));
    window = std::make_unique<MainWindow>(shell::StartupFlags{});
  }
  QString Path(const char* name) const { return QString::fromStdString((dir / name).string()); }
  void Restart() { window = std::make_unique<MainWindow>(shell::StartupFlags{}); }

  TempDir dir;
  std::unique_ptr<MainWindow> window;
};

TEST_F(RecentFilesMenuTest, OpenedFilesFollowTheFileMenuAndSurviveARestart) {
  // The list is newest first, and its two items end the File menu after Exit and a separator.
  EXPECT_EQ(window->RecentFiles()->Separator(), nullptr) << "no separator while the list is empty";
  window->OpenFileByName(Path("1.bin"));
  window->OpenFileByName(Path("2.bin"));
  EXPECT_EQ(ItemTexts(*window), (QStringList{"&1 " + Path("2.bin"), "&2 " + Path("1.bin")}));
  const QList<QAction*> menu = window->menuBar()->actions().first()->menu()->actions();
  ASSERT_GE(menu.size(), 4);
  EXPECT_EQ(menu[menu.size() - 4], window->Commands().exit);
  EXPECT_TRUE(menu[menu.size() - 3]->isSeparator());
  EXPECT_EQ(menu[menu.size() - 2], window->RecentFiles()->Items()[0]);

  QSettings settings = editor::AppSettings();
  EXPECT_EQ(StoredNames(settings), (QStringList{Path("2.bin"), Path("1.bin")}));
  settings.beginGroup(shell::RecentFilesMenu::kGroup);
  // The saved list carries MaxFiles 10 and each name followed by QChar(8).
  EXPECT_EQ(settings.value("MaxFiles").toString(), "10");
  EXPECT_EQ(settings.value("H0").toString(), Path("2.bin") + QChar(8));
  settings.endGroup();

  Restart();
  EXPECT_EQ(ItemTexts(*window), (QStringList{"&1 " + Path("2.bin"), "&2 " + Path("1.bin")}));
}

TEST_F(RecentFilesMenuTest, AClickedEntryOpensAndGoesFirstWhileTheStoredOrderWaitsForTheNextSave) {
  // After five opens, item 4 is 1.bin; triggering it opens a sixth editor window and moves the
  // entry first in the menu.
  for (const char* name : {"1.bin", "2.bin", "3.bin", "4.bin", "5.bin"}) window->OpenFileByName(Path(name));
  window->RecentFiles()->Items()[4]->trigger();
  EXPECT_EQ(window->EditorWindows().size(), 6);
  EXPECT_EQ(window->ActiveEditor()->DocumentPath(), Path("1.bin"));
  EXPECT_EQ(ItemTexts(*window).first(), "&1 " + Path("1.bin"));
  EXPECT_EQ(ItemTexts(*window).last(), "&5 " + Path("2.bin"));
  QSettings settings = editor::AppSettings();
  // Storage keeps the old order until the next save, which opening 6.bin triggers.
  EXPECT_EQ(StoredNames(settings).value(4), Path("1.bin")) << "stored fifth until the next save";
  window->OpenFileByName(Path("6.bin"));
  EXPECT_EQ(StoredNames(settings),
            (QStringList{Path("6.bin"), Path("1.bin"), Path("5.bin"), Path("4.bin"), Path("3.bin"), Path("2.bin")}));
}

TEST_F(RecentFilesMenuTest, AMissingFileWarnsAndItsEntryStillGoesFirst) {
  window->OpenFileByName(Path("1.bin"));
  window->OpenFileByName(Path("2.bin"));
  QFile::remove(Path("1.bin"));
  // The missing file gives one warning with this exact text, yet its entry still moves first.
  MessageBoxAnswerer answers({QMessageBox::Ok});
  window->RecentFiles()->Items()[1]->trigger();
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].text, "File " + Path("1.bin") + " does not exists.");
  EXPECT_EQ(ItemTexts(*window), (QStringList{"&1 " + Path("1.bin"), "&2 " + Path("2.bin")}));
}

TEST_F(RecentFilesMenuTest, AHandWrittenFileWithHostileValuesLoadsWhatIsSane) {
  const QString file = editor::AppSettings().fileName();
  // The window is destroyed before the file is written, and the next window reads it.
  window.reset();
  QDir().mkpath(QFileInfo(file).absolutePath());
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(
      "[3.x]\n"
      "wnd_hex_Main\\MRUHistory\\COUNT=2\n"
      "wnd_hex_Main\\MRUHistory\\MaxFiles=18446744073709551616\n"
      "wnd_hex_Main\\MRUHistory\\H0=/tmp/one\\x8\n"
      "wnd_hex_Main\\MRUHistory\\H10=/tmp/eleven\\x8|3\n"
      "wnd_hex_Main\\MRUHistory\\H2=/tmp/two\\x8\n"
      "wnd_hex_Main\\MRUHistory\\H3=/tmp/bell\\x7\\x8\n"
      "wnd_hex_Main\\MRUHistory\\H5=/tmp/a&b|c\\x8\n"
      "wnd_hex_Main\\MRUHistory\\Default=ignored\n"
      "wnd_hex_Main\\MRUHistory\\H4=\"unterminated\n");
  out.close();
  Restart();
  // MaxFiles too large for 64 bits falls back to 10.
  EXPECT_EQ(window->RecentFiles()->List().MaxItems(), 10);
  QStringList names;
  for (const auto& e : window->RecentFiles()->List().Entries()) names << QString::fromStdString(e.fileName);
  // Four names load, in key-number order with H10 after H2; the name holding a control character
  // is dropped.
  ASSERT_EQ(names.size(), 4) << names.join(", ").toStdString();
  EXPECT_EQ(names.first(), "/tmp/one");
  EXPECT_TRUE(names.contains("/tmp/a&b|c"));
  EXPECT_FALSE(names.contains("/tmp/bell\x07"));
  EXPECT_EQ(names.last(), "/tmp/eleven") << "H10 comes after H2";
  // An "&" in a name is doubled in the item text so it is shown and not used as an accelerator.
  EXPECT_TRUE(ItemTexts(*window).contains("&3 /tmp/a&&b|c")) << "a \"&\" in a name is no accelerator";

  window->OpenFileByName(Path("1.bin"));
  QSettings settings = editor::AppSettings();
  settings.beginGroup(shell::RecentFilesMenu::kGroup);
  // The next save keeps the unrelated Default key, drops COUNT and writes Count for the four
  // loaded names plus the new one.
  EXPECT_EQ(settings.value("Default").toString(), "ignored") << "the save keeps \"Default\"";
  EXPECT_FALSE(settings.contains("COUNT"));
  EXPECT_EQ(settings.value("Count").toInt(), names.size() + 1);
}

// A name that is not UTF-8 comes back from the settings as the same bytes: it
// still opens after a restart, and reopening it finds its entry.
TEST_F(RecentFilesMenuTest, ANameThatIsNotUtf8SurvivesARestart) {
  // The lone byte \xE9 makes this name invalid UTF-8.
  const std::string name = (dir / "caf\xE9.bin").string();
  testutil::WriteFile(name, std::string("latin"));
  window->OpenFileByName(shell::NameText(name));
  Restart();
  ASSERT_EQ(window->RecentFiles()->List().Entries().size(), 1u);
  EXPECT_EQ(window->RecentFiles()->List().Entries()[0].fileName, name);
  MessageBoxAnswerer answers({QMessageBox::Ok});
  window->RecentFiles()->Items()[0]->trigger();
  EXPECT_TRUE(answers.seen().empty());
  ASSERT_EQ(window->EditorWindows().size(), 1);
  // Five bytes of "latin" show that the right file opened from the restored entry.
  EXPECT_EQ(window->EditorWindows()[0]->Grid()->DataSize(), 5);
  // Opening the same name again finds the existing entry instead of adding a second.
  window->OpenFileByName(shell::NameText(name));
  EXPECT_EQ(window->RecentFiles()->List().Entries().size(), 1u);
}
