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
// Joined text longer than the system's path limit is never tried: it cannot
// name a file, and trying it would make a long command line take hours.
std::vector<std::string> JoinCommandLine(const std::vector<std::string>& args,
                                         const std::function<bool(const std::string&)>& fileExists);

// The arguments a later start hands to the running instance, which has a
// current folder of its own: relative names are made absolute against
// currentFolder, byte for byte; empty arguments name nothing and are dropped.
std::vector<std::string> AbsoluteArguments(const std::vector<std::string>& args, const std::string& currentFolder);

// Whether name is an existing folder (the command line may name one by mistake).
bool IsFolder(const std::string& name);
// True when a file (not a folder) exists under name.
bool IsExistingFile(const std::string& name);

}  // namespace shell
