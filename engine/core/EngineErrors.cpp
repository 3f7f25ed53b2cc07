/*
 * Builds the message texts carried by the engine's exceptions and raises the open error.
 */
#include "engine/core/EngineErrors.h"

#include <cstring>

#include "engine/core/DocumentLimits.h"

namespace engine {

EOperationCancelled::EOperationCancelled() : EMPDatavisor(kCancelledMessage) {}

std::string FormatMessage(const std::string& pattern, std::initializer_list<std::string> args) {
  std::string out;
  out.reserve(pattern.size() + 64);
  auto next = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A %s with no argument left stays as written, and extra arguments are dropped; "%s-%s" with
    // {"a"} gives "a-%s".
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != args.end()) {
      out += *next++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::string SystemErrorText(int errorNumber) {
  char buffer[256];
  // GNU strerror_r may return a static string instead of filling the buffer.
  const char* text = strerror_r(errorNumber, buffer, sizeof buffer);
  return text ? std::string(text) : std::string("Unknown error");
}

void ThrowOpenError(const std::string& name, const std::string& reason) {
  throw EFOpenError(FormatMessage("Cannot open %s.\n(%s.)", {name, reason}));
}

std::string TooLargeText(int64_t size) {
  // The limit quoted is kMaxMemoryBlock, the cap on what is read into one block of memory.
  return "The data is " + std::to_string(size) + " bytes long; at most " + std::to_string(kMaxMemoryBlock) +
         " bytes are read into memory at once";
}

}  // namespace engine
