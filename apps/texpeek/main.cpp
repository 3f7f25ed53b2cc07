#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "ui/TForm1.h"

int main(int argc, char** argv) {
  // The headless commands run before any display is needed.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto exitCode = txd::RunCommandLine(args, std::cout, std::cerr)) return *exitCode;

  QApplication app(argc, argv);
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  txd::ui::TForm1 window(arguments);
  window.show();
  return QApplication::exec();
}
