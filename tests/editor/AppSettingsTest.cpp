#include "editor/ui/AppSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <filesystem>

#include "tests/common/QtTestSupport.h"
#include "tests/common/StuckFifo.h"

namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The settings, with one value stored, in the settings file that the
// settings library itself chooses.
QString StoredOwnFile() {
  QSettings settings = editor::AppSettings();
  settings.setValue("Main/Stored", 1);
  settings.sync();
  return settings.fileName();
}

}  // namespace

// A FIFO in place of the settings file would block the start: the program
// starts with defaults, kept for this run, says so once, and leaves it alone.
TEST(AppSettings, AnOwnFileThatIsAFifoGivesDefaults) {
  testutil::EnsureApplication();
  const QString own = StoredOwnFile();
  ASSERT_TRUE(QFile::remove(own));
  bool waited = false;
  testing::internal::CaptureStderr();
  {
    testutil::StuckFifo fifo(own.toStdString());
    {
      QSettings settings = editor::AppSettings();
      waited = fifo.WasWaitedOn();
      EXPECT_FALSE(settings.contains("Main/Stored"));
      settings.setValue("Main/Session", 2);
    }
    // Once waited on, the library may hold on to the FIFO: nothing more to see.
    if (!waited) {
      EXPECT_EQ(editor::AppSettings().value("Main/Session").toInt(), 2) << "kept for this run";
      EXPECT_TRUE(std::filesystem::is_fifo(fifo.path()));
      EXPECT_FALSE(fifo.WasWaitedOn());
    }
  }
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(waited) << "the start waited on the FIFO";
  EXPECT_EQ(Count(said, own.toStdString() + " is a FIFO, not a regular file; starting with the default settings"), 1u)
      << said;
  editor::AppSettings().clear();
}

// The library also reads an organisation-wide file beside the own one.
TEST(AppSettings, ASharedFileThatIsAFifoIsSkipped) {
  testutil::EnsureApplication();
  StoredOwnFile();
  const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Orvane.conf";
  testing::internal::CaptureStderr();
  {
    testutil::StuckFifo fifo(shared.toStdString());
    EXPECT_EQ(editor::AppSettings().value("Main/Stored").toInt(), 1) << "the own file is still read";
    EXPECT_FALSE(fifo.WasWaitedOn());
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(shared.toStdString() + " is a FIFO, not a regular file; it is not read"), std::string::npos)
      << said;
  editor::AppSettings().clear();
}
