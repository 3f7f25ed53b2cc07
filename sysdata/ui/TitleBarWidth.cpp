#include "sysdata/ui/TitleBarWidth.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>

namespace sysdata {

int TitleBarWidth(const QWidget& window) {
  QString shown = window.windowTitle();
  const QString program = QGuiApplication::applicationDisplayName();
  if (!program.isEmpty() && !shown.endsWith(program)) shown += QStringLiteral(" \u2014 ") + program;
  QFont font = window.font();
  font.setBold(true);
  const QFontMetrics metrics(font);
  // The icon and up to four buttons take a square each, as high as the bar:
  // about one and a half lines.
  constexpr int kBarSquares = 5;
  return metrics.horizontalAdvance(shown) + kBarSquares * (3 * metrics.height() / 2);
}

}  // namespace sysdata
