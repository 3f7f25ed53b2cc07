// Whatever a local client sends, the splitter must take it in any pieces
// alike, and what a later start composes must come out as it went in.
#include "shell/core/ForwardedMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

int FuzzForwardedMessageOne(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte sets the size of the pieces the rest arrives in.
  const size_t piece = data[0] % 16 + 1;
  const std::string_view received(reinterpret_cast<const char*>(data + 1), size - 1);

  shell::ForwardedMessageSplitter whole;
  whole.Feed(received);
  shell::ForwardedMessageSplitter pieces;
  for (size_t at = 0; at < received.size(); at += piece) pieces.Feed(received.substr(at, piece));
  if (whole.Complete() != pieces.Complete() || whole.Names() != pieces.Names()) std::abort();
  for (const std::string& name : whole.Names()) {
    if (name.empty() || name.find('\0') != std::string::npos) std::abort();
  }

  // The input's bytes, cut at line breaks, as a later start's names.
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t i = 0; i <= received.size(); ++i) {
    if (i == received.size() || received[i] == '\n') {
      names.emplace_back(received.substr(start, i - start));
      start = i + 1;
    }
  }
  shell::ForwardedMessageSplitter back;
  if (!back.Feed(shell::ComposeForwardedMessage(names))) std::abort();
  std::vector<std::string> expected;
  for (const std::string& name : names) {
    if (!name.empty() && name.find('\0') == std::string::npos) expected.push_back(name);
  }
  if (back.Names() != expected) std::abort();
  return 0;
}

#ifndef DV_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzForwardedMessageOne(data, size); }
#endif
