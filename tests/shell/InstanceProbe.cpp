// Stands in for a program start in the forwarding tests: hands its arguments
// (bytes, as given) to another probe on the same socket, or serves and prints
// every name it receives, byte for byte, then ends after the first message.
// PROBE_FD_LIMIT lowers the descriptor limit of a serving probe,
// PROBE_TIMEOUT_MS sets how long it waits for a connection's message.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/FileNameCodec.h"
#include "shell/ui/SingleInstance.h"

using shell::SingleInstance;
using shell::StartRole;

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (const char* limit = std::getenv("PROBE_FD_LIMIT")) {
    const rlimit fds{static_cast<rlim_t>(std::atoi(limit)), static_cast<rlim_t>(std::atoi(limit))};
    ::setrlimit(RLIMIT_NOFILE, &fds);
  }
  int qtArgc = 1;
  QCoreApplication app(qtArgc, argv);
  SingleInstance instance(QString::fromLocal8Bit(argv[1]));
  if (const char* timeout = std::getenv("PROBE_TIMEOUT_MS")) instance.setConnectionTimeout(std::atoi(timeout));
  const std::vector<std::string> names(argv + 2, argv + argc);
  switch (instance.start(names)) {
    case StartRole::HandedOver:
      std::printf("forwarded\n");
      return 0;
    case StartRole::Alone:
      std::printf("alone\n");
      return 0;
    case StartRole::Serving:
      break;
  }
  QObject::connect(&instance, &SingleInstance::commandLineReceived, &app, [](const QStringList& lines) {
    std::printf("received %d\n", static_cast<int>(lines.size()));
    for (const QString& line : lines) {
      std::printf("line:%s\n", engine::EncodeFileName(line.toStdU16String()).c_str());
    }
    std::fflush(stdout);
    QCoreApplication::quit();
  });
  std::printf("listening\n");
  std::fflush(stdout);
  QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(4); });
  return QCoreApplication::exec();
}
