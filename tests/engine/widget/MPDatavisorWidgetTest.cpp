/*
 * Checks that a TMPDatavisorEx starts as "Untitled" with backups on, and that loading a file emits
 * changed once and sets DataSize. A load cancelled through OnProgress must throw without leaving
 * an override cursor set. App makes sure a QApplication exists before each widget is built.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>

#include "MPDatavisorEx.h"
#include "common/QtTestSupport.h"
#include "common/TempDir.h"

namespace {

QApplication& App() { return testutil::EnsureApplication(); }

}  // namespace

TEST(MPDatavisorWidget, StartsUntitledAndSignalsLoads) {
  App();
  TMPDatavisorEx hexed;
  EXPECT_EQ(hexed.FileName(), "Untitled");
  EXPECT_TRUE(hexed.CreateBackup());
  testutil::TempDir dir;
  testutil::WriteFile(dir / "a.bin", std::string("hello"));
  QSignalSpy spy(&hexed, &TCustomMPDatavisor::changed);
  hexed.LoadFromFile((dir / "a.bin").string());
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(hexed.DataSize(), 5);
}

TEST(MPDatavisorWidget, BusyCursorIsBalancedEvenWhenALoadFails) {
  App();
  TMPDatavisorEx hexed;
  testutil::TempDir dir;
  testutil::WriteFile(dir / "a.bin", testutil::PatternBytes(200000));
  hexed.OnProgress = [](engine::TMPHProgressKind, const std::string&, int, bool& cancel) {
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    // Setting cancel makes LoadFromFile throw. The check above confirms the busy cursor is active
    // during progress reports.
    cancel = true;
  };
  EXPECT_ANY_THROW(hexed.LoadFromFile((dir / "a.bin").string()));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
