// Joins arbitrary arguments (NUL-separated in the input) against a made-up
// set of existing files: no word may be lost, doubled or reordered, and no
// text longer than a name can be may be looked up.
#include "shell/core/CommandLine.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The blank-separated words of the texts, in order.
std::vector<std::string> Words(const std::vector<std::string>& texts) {
  std::vector<std::string> words;
  for (const std::string& text : texts) {
    size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
      const size_t end = text.find(' ', at);
      words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end;
    }
  }
  return words;
}

// About one text in four "exists", the same one every time.
bool MadeUpFileExists(const std::string& name) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  return (hash & 3) == 0;
}

}  // namespace

int FuzzCommandLineOne(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  const auto exists = [](const std::string& name) {
    if (name.empty() || name.size() >= PATH_MAX || name.front() == ' ' || name.back() == ' ') std::abort();
    return MadeUpFileExists(name);
  };
  const std::vector<std::string> names = shell::JoinCommandLine(args, exists);
  for (const std::string& name : names) {
    if (name.empty() || name.front() == ' ' || name.back() == ' ') std::abort();
  }
  if (Words(names) != Words(args)) std::abort();
  return 0;
}

#ifndef DV_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzCommandLineOne(data, size); }
#endif
