#pragma once

#include <functional>
#include <string>
#include <vector>

namespace shell {

// Turns the start-up arguments into the names to open, in order.
//
// The system splits an unquoted path with blanks into several arguments, so
// arguments are joined again (with one blank) until the joined text names an
// existing file. An argument that names an existing file on its own is taken
// even while earlier, unmatched text is pending; that text, and whatever is
// left at the end, is passed on as well so that opening it reports it missing.
std::vector<std::string> JoinCommandLine(const std::vector<std::string>& args,
                                         const std::function<bool(const std::string&)>& fileExists);

// True when a file (not a folder) exists under name.
// Whether name is an existing folder (the command line may name one by mistake).
bool IsFolder(const std::string& name);
bool IsExistingFile(const std::string& name);

}  // namespace shell
