#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

#include "txdview/core/CommandLine.h"
#include "txdview/ui/ViewerWindow.h"

int main(int argc, char** argv) {
  // The headless commands run before any display is needed.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto exitCode = txdview::RunCommandLine(args, std::cout, std::cerr)) return *exitCode;

  QApplication app(argc, argv);
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  txdview::ViewerWindow window(arguments);
  window.show();
  return QApplication::exec();
}
