#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

#include "txdview/core/CommandLine.h"
#include "txdview/ui/ViewerWindow.h"

int main(int argc, char** argv) {
  // Every argument is Texpeek's, kept as the file system's bytes: a name that
  // is not valid in the locale's encoding must still open.
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The headless commands run before any display is needed.
  if (const auto exitCode = txdview::RunCommandLine(args, std::cout, std::cerr)) return *exitCode;

  // Qt sees only the program name, or it would take file names such as
  // "-reverse" or "-style" for options of its own.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  txdview::ViewerWindow window(args);
  window.show();
  return QApplication::exec();
}
