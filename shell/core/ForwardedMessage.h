#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// What a later start sends to the running instance: each name followed by a
// NUL byte (the one byte no file name can hold, unlike a line break), then
// one more NUL that ends the message. Names are bytes, passed on unchanged.
// Empty names name nothing and are left out; a start without names sends
// the end mark alone, which still brings the running instance to the front.
std::string ComposeForwardedMessage(const std::vector<std::string>& names);

// Splits a message into its names as its bytes arrive, in pieces of any size.
class ForwardedMessageSplitter {
 public:
  // Takes the next received bytes; true once the end mark has arrived.
  // Bytes after the end mark are ignored.
  bool Feed(std::string_view bytes);
  bool Complete() const { return complete_; }
  // The names received so far (all of them once Complete()).
  const std::vector<std::string>& Names() const { return names_; }

 private:
  std::string partial_;
  std::vector<std::string> names_;
  bool complete_ = false;
};

}  // namespace shell
