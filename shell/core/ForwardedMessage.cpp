#include "shell/core/ForwardedMessage.h"

namespace shell {

std::string ComposeForwardedMessage(const std::vector<std::string>& names) {
  std::string message;
  for (const std::string& name : names) {
    // A NUL inside a name would end it early; no real file name holds one.
    if (name.empty() || name.find('\0') != std::string::npos) continue;
    message += name;
    message += '\0';
  }
  message += '\0';
  return message;
}

bool ForwardedMessageSplitter::Feed(std::string_view bytes) {
  while (!complete_ && !bytes.empty()) {
    const size_t end = bytes.find('\0');
    if (end == std::string_view::npos) {
      partial_.append(bytes);  // a name still arriving
      break;
    }
    partial_.append(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
    if (partial_.empty()) {
      complete_ = true;  // the end mark
    } else {
      names_.push_back(std::move(partial_));
      partial_.clear();
    }
  }
  return complete_;
}

}  // namespace shell
