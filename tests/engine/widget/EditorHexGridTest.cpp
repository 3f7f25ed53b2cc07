/*
 * Checks that an EditorHexGrid starts as "Untitled" with backups on, and that a load emits changed
 * once. A load cancelled from OnProgress must throw and still leave no override cursor behind. App
 * makes sure a QApplication exists before each widget is built.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>

#include "engine/widget/EditorHexGrid.h"

using engine::EditorHexGrid;
using engine::HexGridWidget;
#include "tests/common/QtTestSupport.h"
#include "tests/common/TempDir.h"

namespace {

QApplication& App() { return testutil::EnsureApplication(); }

}  // namespace

TEST(MPDatavisorWidget, StartsUntitledAndSignalsLoads) {
  App();
  EditorHexGrid hexed;
  EXPECT_EQ(hexed.FileName(), "Untitled");
  EXPECT_TRUE(hexed.CreateBackup());
  testutil::TempDir dir;
  testutil::WriteFile(dir / "a.bin", std::string("hello"));
  QSignalSpy spy(&hexed, &HexGridWidget::changed);
  hexed.LoadFromFile((dir / "a.bin").string());
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(hexed.DataSize(), 5);
}

TEST(MPDatavisorWidget, BusyCursorIsBalancedEvenWhenALoadFails) {
  App();
  EditorHexGrid hexed;
  testutil::TempDir dir;
  testutil::WriteFile(dir / "a.bin", testutil::PatternBytes(200000));
  hexed.OnProgress = [](engine::ProgressKind, const std::string&, int, bool& cancel) {
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    // Cancelling from inside the progress callback makes LoadFromFile throw. The check above shows
    // the busy cursor is set while progress is reported.
    cancel = true;
  };
  EXPECT_ANY_THROW(hexed.LoadFromFile((dir / "a.bin").string()));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
