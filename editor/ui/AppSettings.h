#pragma once

#include <QSettings>

namespace editor {

// The program's settings store (user scope, the platform's native format);
// every window reads and writes its own group of it.
inline QSettings AppSettings() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvane"), QStringLiteral("Datavisor"));
}

}  // namespace editor
