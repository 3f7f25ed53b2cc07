#include "sysdata/ui/ShowFileProperties.h"

#include "sysdata/ui/FilePropertiesDialog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QUrl>

namespace sysdata {

namespace {
// Long enough for a file manager to be started by D-Bus activation, short
// enough that a hung one does not freeze the editor for long.
constexpr int kCallTimeoutMs = 5000;
}  // namespace

bool AskFileManagerForProperties(const QString& absolutePath) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
  call << QStringList{QUrl::fromLocalFile(absolutePath).toString()} << QString();
  const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage;
}

bool ShowFileProperties(QWidget* owner, const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  if (!info.exists()) return false;
  const QString absolute = info.absoluteFilePath();
  if (AskFileManagerForProperties(absolute)) return true;

  auto* dialog = new FilePropertiesDialog(absolute, owner);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  return true;
}

}  // namespace sysdata
