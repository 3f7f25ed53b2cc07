/*
 * Tests ShowFileProperties, which either asks a file manager on the session bus to show a file's
 * properties or opens its own non-modal FilePropertiesDialog as a child of the owner. It also
 * tests FilePropertyRows, which builds the caption/value pairs such a dialog shows. All tests
 * share one QApplication through App(). Tests skip when the bus or a file manager is, or is not,
 * present as they need; the bus test starts the fake file manager program named by
 * FAKE_FILE_MANAGER and reads the URIs it logs.
 */
#include "tests/common/TempDir.h"
#include "sysdata/ui/FilePropertiesDialog.h"
#include "sysdata/ui/ShowFileProperties.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QThread>
#include <QUrl>

// fontconfig keeps a few caches for the life of the process; they are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

QApplication& App() {
  // argc and argv are static because QApplication keeps a reference to argc and the argv pointers
  // for its whole life.
  static int argc = 1;
  static char name[] = "sysdata_ui_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing Qt down in exit handlers, after its input
  // devices' owners are gone, crashes under the sanitizers.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

bool FileManagerRunning() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Reports false when there is no session bus connection at all.
  return bus.isConnected() && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.FileManager1"));
}

TEST(ShowFileProperties, NoFileNoWindow) {
  App();
  QWidget owner;
  testutil::TempDir dir;
  // An empty path, "<new>" and a missing file each return false.
  for (const QString& path : {QString(), QStringLiteral("<new>"), QString::fromStdString((dir / "gone").string())})
    EXPECT_FALSE(sysdata::ShowFileProperties(&owner, path)) << path.toStdString();
  // No dialog of any kind is left behind for those paths.
  EXPECT_TRUE(owner.findChildren<QDialog*>().isEmpty());
}

TEST(ShowFileProperties, FallsBackToOwnWindowWithoutFileManager) {
  App();
  // With a file manager present, the call would go to it and no own window would open.
  if (FileManagerRunning()) GTEST_SKIP() << "a file manager answers on this bus";
  testutil::TempDir dir;
  const auto file = dir / "report.txt";
  testutil::WriteFile(file, std::string(1234, 'x'));

  QWidget owner;
  ASSERT_TRUE(sysdata::ShowFileProperties(&owner, QString::fromStdString(file.string())));
  const auto dialogs = owner.findChildren<sysdata::FilePropertiesDialog*>();
  ASSERT_EQ(dialogs.size(), 1);
  EXPECT_TRUE(dialogs[0]->isVisible());
  // The fallback window is non-modal, so the call returns while the window stays open.
  EXPECT_FALSE(dialogs[0]->isModal());
  EXPECT_EQ(dialogs[0]->windowTitle(), "report.txt Properties");
  QStringList texts;
  for (auto* label : dialogs[0]->findChildren<QLabel*>()) texts << label->text();
  // The size is looked for as the system locale formats it, so group separators match whatever the
  // locale uses.
  EXPECT_TRUE(texts.join('\n').contains(QLocale::system().toString(1234))) << texts.join('|').toStdString();
  dialogs[0]->close();
}

TEST(FilePropertyRows, DescribeTheFile) {
  App();
  testutil::TempDir dir;
  const auto file = dir / "notes.txt";
  testutil::WriteFile(file, std::string("hello"));
  const auto rows = sysdata::FilePropertyRows(QFileInfo(QString::fromStdString(file.string())));
  QMap<QString, QString> byCaption;
  for (const auto& [caption, value] : rows) byCaption[caption] = value;
  EXPECT_EQ(byCaption["Name:"], "notes.txt");
  // Location is the containing folder, not the full path.
  EXPECT_EQ(byCaption["Location:"], QString::fromStdString(dir.path().string()));
  // The size row also states the exact byte count.
  EXPECT_TRUE(byCaption["Size:"].contains("(5 bytes)")) << byCaption["Size:"].toStdString();
  EXPECT_TRUE(byCaption["Type:"].contains("text/plain")) << byCaption["Type:"].toStdString();
  EXPECT_TRUE(byCaption["Permissions:"].startsWith("rw")) << byCaption["Permissions:"].toStdString();
}

// Run under dbus-run-session (see CMakeLists.txt): a stand-in file manager
// must receive the file's URI, and no window of our own opens.
TEST(ShowFilePropertiesSessionBus, AsksTheFileManager) {
  App();
  if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
  testutil::TempDir dir;
  const auto file = dir / "with space.bin";
  const auto log = dir / "calls.log";
  testutil::WriteFile(file, std::string("abc"));

  QProcess fake;
  fake.start(QStringLiteral(FAKE_FILE_MANAGER), {QString::fromStdString(log.string())});
  ASSERT_TRUE(fake.waitForStarted());
  // Polls up to 100 times at 50 ms, about five seconds, for the fake to register its name on the
  // bus.
  for (int i = 0; i < 100 && !FileManagerRunning(); ++i) QThread::msleep(50);
  ASSERT_TRUE(FileManagerRunning());

  QWidget owner;
  EXPECT_TRUE(sysdata::ShowFileProperties(&owner, QString::fromStdString(file.string())));
  // When the file manager answers, no dialog of our own is created.
  EXPECT_TRUE(owner.findChildren<QDialog*>().isEmpty());
  // The fake is stopped and waited for before its log is read.
  fake.kill();
  fake.waitForFinished();

  const auto calls = testutil::ReadFile(log);
  // The expected text is built with QUrl the same way, so the space in the name must appear
  // encoded exactly as QUrl gives it, on a single line.
  EXPECT_EQ(std::string(calls.begin(), calls.end()),
            QUrl::fromLocalFile(QString::fromStdString(file.string())).toString().toStdString() + "\n");
}

}  // namespace
