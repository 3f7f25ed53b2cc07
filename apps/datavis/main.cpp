#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/core/CommandLine.h"
#include "shell/core/StartupFlags.h"
#include "shell/ui/FileNameBytes.h"
#include "shell/ui/GuardedApplication.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/SingleInstance.h"

namespace {

std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace

int main(int argc, char** argv) {
  const shell::StartupFlags flags = shell::DetectStartupFlags();
  // Every argument is a name for us: Qt gets only the program name, so that
  // files called -reverse, -style or -name are not taken as its options.
  // Names stay bytes until shown: they need not be valid UTF-8.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  int qtArgc = 1;
  shell::GuardedApplication app(qtArgc, argv);
  QApplication::setOrganizationName(QStringLiteral("Orvane"));
  QApplication::setApplicationName(QStringLiteral("Datavisor"));
  QApplication::setApplicationDisplayName(QStringLiteral("Datavisor"));
  QApplication::setApplicationVersion(QStringLiteral(DATAVIS_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("datavis"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("datavis"), QIcon(QStringLiteral(":/icons/datavis.svg"))));

  QString problem;
  shell::SingleInstance instance(shell::DefaultInstanceSocketPath(&problem));
  if (!problem.isEmpty()) {
    std::fprintf(stderr, "datavis: %s; this start runs on its own.\n", problem.toLocal8Bit().constData());
  }
  // A later start hands its arguments to the running instance and ends quietly.
  // Names are made absolute first: the running instance has its own folder.
  const shell::StartRole role = instance.start(shell::AbsoluteArguments(arguments, CurrentFolder()));
  if (role == shell::StartRole::HandedOver) return 0;

  shell::MainWindow mainWindow(flags);
  QObject::connect(&instance, &shell::SingleInstance::commandLineReceived, &mainWindow,
                   &shell::MainWindow::OpenForwardedFiles);
  QStringList startupArguments;
  for (const std::string& argument : arguments) startupArguments << shell::NameText(argument);
  mainWindow.SetStartupArguments(startupArguments);
  mainWindow.show();
  return QApplication::exec();
}
