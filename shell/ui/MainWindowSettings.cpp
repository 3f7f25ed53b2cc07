// The stored settings of the main window (group "4.x/Main").
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <optional>
#include <vector>

#include "editor/ui/AppSettings.h"
#include "shell/core/WindowPlacement.h"
#include "shell/ui/MainWindow.h"

namespace shell {

namespace {

constexpr const char* kGroup = "4.x/Main";

// Settings are outside input (edited by hand, or from another display): a
// stored place is fitted to the screens there are now.
std::optional<QRect> FittedPlace(const shell::PlaceRect& stored, int titleBarHeight) {
  std::vector<shell::PlaceRect> screens;
  QList<QScreen*> all = QGuiApplication::screens();
  // The primary screen first: a place on no screen goes there.
  if (const qsizetype primary = all.indexOf(QGuiApplication::primaryScreen()); primary > 0) all.move(primary, 0);
  for (const QScreen* screen : all) {
    const QRect available = screen->availableGeometry();
    screens.push_back({available.x(), available.y(), available.width(), available.height()});
  }
  const std::optional<shell::PlaceRect> fitted = shell::FitToScreens(stored, screens, titleBarHeight);
  if (!fitted) return std::nullopt;
  return QRect(static_cast<int>(fitted->x), static_cast<int>(fitted->y), static_cast<int>(fitted->width),
               static_cast<int>(fitted->height));
}

}  // namespace

void MainWindow::RestoreSettings() {
  QSettings settings = editor::AppSettings();
  settings.beginGroup(kGroup);
  if (!settings.contains("Width")) return;  // first run: the designed place
  const shell::PlaceRect stored{settings.value("Left").toLongLong(), settings.value("Top").toLongLong(),
                                settings.value("Width").toLongLong(), settings.value("Height").toLongLong()};
  // The frame's title bar sits above the client area, and must stay on screen too.
  if (const std::optional<QRect> place = FittedPlace(stored, std::max(0, geometry().y() - frameGeometry().y()))) {
    setGeometry(*place);
  }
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
