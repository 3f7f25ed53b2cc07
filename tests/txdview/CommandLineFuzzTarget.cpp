// Any arguments: the parser must classify them without touching a file, and
// what it reports must follow from the arguments alone.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/txdview/FuzzChecks.h"
#include "tests/txdview/FuzzTarget.h"
#include "txdview/core/CommandLine.h"
#include "txdview/core/HeadlessCommand.h"
#include "txdview/core/Utf8Text.h"

namespace txdtest {

void ExerciseCommandLine(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  if (size == 0) args.clear();

  using Kind = txdview::HeadlessCommand::Kind;
  const txdview::HeadlessCommand command = txdview::ParseHeadlessCommand(args);
  Require((command.what == Kind::Viewer) == !txdview::IsHeadlessCommand(args));
  switch (command.what) {
    case Kind::Viewer:
    case Kind::Help: break;
    case Kind::List:
      Require(!command.files.empty() && command.files == std::vector<std::string>(args.begin() + 1, args.end()));
      for (const std::string& file : command.files) Require(file.rfind("--", 0) != 0);
      break;
    case Kind::Extract: {
      Require(!command.files.empty());
      const std::string& dir = command.settings.exportDir;
      Require(!dir.empty() && dir.back() == '/' && dir == txdview::NormalizeExportDir(args[1]));
      for (const std::string& file : command.files) Require(file.rfind("--", 0) != 0);
      break;
    }
    case Kind::BadArguments: Require(!command.error.empty() && command.error.back() == '\n'); break;
  }
  // Commands that need no file run here too and must agree with the parse.
  if (command.what == Kind::Help || command.what == Kind::BadArguments) {
    std::ostringstream out, err;
    const auto code = txdview::RunCommandLine(args, out, err);
    Require(code == (command.what == Kind::Help ? 0 : 2));
    Require(command.what == Kind::Help ? !out.str().empty() : err.str() == command.error);
  }
  // Arguments are echoed in messages: shown as text, they must be valid UTF-8.
  for (const std::string& arg : args) {
    const std::string shown = txdview::ValidUtf8(arg);
    Require(IsValidUtf8(shown));
    Require(!IsValidUtf8(arg) || shown == arg);
  }
}

}  // namespace txdtest
