#include "shell/core/CommandLine.h"

#include <sys/stat.h>

namespace shell {

namespace {

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Arguments [from, to) joined with one blank, trimmed.
std::string JoinArgs(const std::vector<std::string>& args, size_t from, size_t to) {
  std::string text;
  for (size_t i = from; i < to; ++i) text += args[i] + ' ';
  return Trim(text);
}

}  // namespace

std::vector<std::string> JoinCommandLine(const std::vector<std::string>& args,
                                         const std::function<bool(const std::string&)>& fileExists) {
  std::vector<std::string> names;
  std::vector<std::string> pending;
  auto passOnUnmatched = [&](size_t count) {
    const std::string leftover = JoinArgs(pending, 0, count);
    if (!leftover.empty()) names.push_back(leftover);
  };
  for (const std::string& arg : args) {
    pending.push_back(arg);
    // The longest run of pending arguments that ends here and names a file wins.
    for (size_t from = 0; from < pending.size(); ++from) {
      const std::string candidate = JoinArgs(pending, from, pending.size());
      if (!candidate.empty() && fileExists(candidate)) {
        passOnUnmatched(from);
        names.push_back(candidate);
        pending.clear();
        break;
      }
    }
  }
  passOnUnmatched(pending.size());
  return names;
}

bool IsFolder(const std::string& name) {
  struct stat st {};
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsExistingFile(const std::string& name) {
  struct stat st {};
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace shell
