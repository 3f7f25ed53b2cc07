// Stands in for a program start in the forwarding tests: forwards its
// arguments when another probe on the same socket runs, else serves and
// prints every line it receives, then ends after the first message.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "shell/ui/SingleInstance.h"

using shell::SingleInstance;
using shell::DefaultInstanceSocketPath;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty()) return 2;
  SingleInstance instance(args.takeFirst());
  if (instance.forwardToRunning(args)) {
    std::printf("forwarded\n");
    return 0;
  }
  if (!instance.listen()) return 3;
  QObject::connect(&instance, &SingleInstance::commandLineReceived, &app, [](const QStringList& lines) {
    std::printf("received %d\n", static_cast<int>(lines.size()));
    for (const QString& line : lines) std::printf("line:%s\n", line.toUtf8().constData());
    std::fflush(stdout);
    QCoreApplication::quit();
  });
  std::printf("listening\n");
  std::fflush(stdout);
  QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(4); });
  return QCoreApplication::exec();
}
