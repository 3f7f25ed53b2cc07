#include <QApplication>
#include <QDir>
#include <QIcon>

#include "shell/ui/MainWindow.h"
#include "shell/ui/SingleInstance.h"
#include "shell/core/StartupFlags.h"

int main(int argc, char** argv) {
  const shell::StartupFlags flags = shell::DetectStartupFlags();
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Orvane"));
  QApplication::setApplicationName(QStringLiteral("Datavisor"));
  QApplication::setApplicationDisplayName(QStringLiteral("Datavisor"));
  QApplication::setApplicationVersion(QStringLiteral(DATAVIS_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("datavis"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("datavis"), QIcon(QStringLiteral(":/icons/datavis.svg"))));

  const QStringList arguments = QApplication::arguments().mid(1);
  shell::SingleInstance instance(shell::DefaultInstanceSocketPath());
  // A later start hands its arguments to the running instance and ends quietly.
  // Names are made absolute first: the running instance has its own folder.
  QStringList forwarded;
  for (const QString& argument : arguments) {
    forwarded << (QDir::isAbsolutePath(argument) ? argument : QDir::current().absoluteFilePath(argument));
  }
  if (instance.forwardToRunning(forwarded)) return 0;
  // Two starts at the same moment: the one that lost the race to serve hands over.
  if (!instance.listen() && instance.forwardToRunning(forwarded)) return 0;

  shell::MainWindow mainWindow(flags);
  QObject::connect(&instance, &shell::SingleInstance::commandLineReceived, &mainWindow,
                   &shell::MainWindow::OpenForwardedFiles);
  mainWindow.SetStartupArguments(arguments);
  mainWindow.show();
  return QApplication::exec();
}
