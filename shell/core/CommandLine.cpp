#include "shell/core/CommandLine.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>

namespace shell {

namespace {

// The longest name the system resolves (PATH_MAX counts the closing NUL).
constexpr size_t kMaxNameBytes = PATH_MAX - 1;

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<std::string> JoinCommandLine(const std::vector<std::string>& args,
                                         const std::function<bool(const std::string&)>& fileExists) {
  std::vector<std::string> names;
  std::string run;             // the pending arguments, each followed by one blank
  std::vector<size_t> starts;  // where each pending argument begins in run
  std::vector<size_t> leads;   // its first non-blank, counted from its start (npos: blank only)
  std::vector<size_t> fronts;  // per tried start, where its trimmed text begins
  auto passOnUnmatched = [&](size_t end) {
    std::string leftover = Trim(run.substr(0, end));
    if (!leftover.empty()) names.push_back(std::move(leftover));
  };
  for (const std::string& arg : args) {
    starts.push_back(run.size());
    leads.push_back(arg.find_first_not_of(' '));
    run += arg;
    run += ' ';
    // Trailing blanks change no joined text: each one was tried already.
    if (leads.back() == std::string::npos) continue;
    const size_t last = run.find_last_not_of(' ');
    // Text that starts before bound is too long to name a file. An argument
    // reaching over bound is still tried: its leading blanks are trimmed.
    const size_t bound = last + 1 > kMaxNameBytes ? last + 1 - kMaxNameBytes : 0;
    size_t first = static_cast<size_t>(std::lower_bound(starts.begin(), starts.end(), bound) - starts.begin());
    if (first > 0) --first;
    // A blank-only argument starts the same text as the one after it.
    fronts.assign(starts.size() - first, 0);
    for (size_t i = starts.size(); i-- > first;) {
      fronts[i - first] = leads[i] != std::string::npos ? starts[i] + leads[i] : fronts[i + 1 - first];
    }
    // The longest run of pending arguments that ends here and names a file wins.
    size_t tried = std::string::npos;
    for (size_t i = first; i < starts.size(); ++i) {
      const size_t front = fronts[i - first];
      if (front == tried || last - front + 1 > kMaxNameBytes) continue;
      tried = front;
      std::string candidate = run.substr(front, last - front + 1);
      if (fileExists(candidate)) {
        passOnUnmatched(starts[i]);
        names.push_back(std::move(candidate));
        run.clear();
        starts.clear();
        leads.clear();
        break;
      }
    }
  }
  passOnUnmatched(run.size());
  return names;
}

std::vector<std::string> AbsoluteArguments(const std::vector<std::string>& args, const std::string& currentFolder) {
  std::vector<std::string> absolute;
  for (const std::string& arg : args) {
    if (arg.empty()) continue;
    if (arg.front() == '/' || currentFolder.empty()) {
      absolute.push_back(arg);
    } else {
      absolute.push_back(currentFolder + (currentFolder.back() == '/' ? "" : "/") + arg);
    }
  }
  return absolute;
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
