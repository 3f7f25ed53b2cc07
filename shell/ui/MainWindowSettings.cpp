// The stored settings of the main window (group "4.x/Main").
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "editor/ui/AppSettings.h"
#include "shell/ui/MainWindow.h"

namespace shell {

namespace {

constexpr const char* kGroup = "4.x/Main";

// A stored place is used only when it is sane and still on a screen;
// settings are outside input (edited by hand, or from another display).
bool UsablePlace(const QRect& place) {
  if (place.width() < 200 || place.height() < 150) return false;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect available = screen->availableGeometry();
    if (place.width() <= available.width() * 4 && available.intersects(place)) return true;
  }
  return false;
}

}  // namespace

void MainWindow::RestoreSettings() {
  QSettings settings = editor::AppSettings();
  settings.beginGroup(kGroup);
  if (!settings.contains("Width")) return;  // first run: the designed place
  const QRect place(settings.value("Left").toInt(), settings.value("Top").toInt(), settings.value("Width").toInt(),
                    settings.value("Height").toInt());
  if (UsablePlace(place)) setGeometry(place);
  // A window stored minimised comes back normal: starting as an icon helps nobody.
  if (settings.value("WindowState").toInt() == 2) setWindowState(windowState() | Qt::WindowMaximized);

  const QString align = settings.value("NavigationPanel.Align").toString();
  const bool visible = settings.value("NavigationPanel.Visible", true).toBool();
  PlaceToolbox(align == QLatin1String("Left") ? ToolboxSide::Left : ToolboxSide::Right);
  if (!visible) PlaceToolbox(ToolboxSide::Hidden);
  openFolder_ = settings.value("od.InitialDir").toString();
  saveFolder_ = settings.value("sd.InitialDir").toString();
}

void MainWindow::WriteSettings() {
  QSettings settings = editor::AppSettings();
  settings.beginGroup(kGroup);
  const QRect place = isMaximized() || isMinimized() ? normalGeometry() : geometry();
  settings.setValue("Left", place.x());
  settings.setValue("Top", place.y());
  settings.setValue("Width", place.width());
  settings.setValue("Height", place.height());
  settings.setValue("PixelsPerInch", logicalDpiY());
  settings.setValue("WindowState", isMaximized() ? 2 : isMinimized() ? 1 : 0);
  settings.setValue("NavigationPanel.Align",
                    dockWidgetArea(navigationPanel_) == Qt::LeftDockWidgetArea ? QStringLiteral("Left") : QStringLiteral("Right"));
  settings.setValue("NavigationPanel.Visible", !navigationPanel_->isHidden());
  settings.setValue("od.InitialDir", openFolder_);
  settings.setValue("sd.InitialDir", saveFolder_);
}

}  // namespace shell
