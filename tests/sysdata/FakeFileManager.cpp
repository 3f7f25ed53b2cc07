// A minimal org.freedesktop.FileManager1 for tests: writes the URIs of each
// ShowItemProperties call, one per line, to the file named by argv[1].
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QObject>
#include <QStringList>

class FileManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
 public:
  explicit FileManager(QString log) : log_(std::move(log)) {}
 public slots:
  void ShowItemProperties(const QStringList& uris, const QString& startupId) {
    Q_UNUSED(startupId);
    QFile file(log_);
    if (file.open(QIODevice::Append)) file.write((uris.join('\n') + '\n').toUtf8());
  }

 private:
  QString log_;
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  FileManager manager(QString::fromLocal8Bit(argv[1]));
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager, QDBusConnection::ExportAllSlots))
    return 1;
  if (!bus.registerService(QStringLiteral("org.freedesktop.FileManager1"))) return 1;
  return app.exec();
}

#include "FakeFileManager.moc"
