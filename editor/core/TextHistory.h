#pragma once

#include <string>
#include <vector>

namespace editor {

// The texts typed last into a search edit, newest first, each once.
class TextHistory {
 public:
  static constexpr size_t kMaxEntries = 10;

  // Puts text in front; an empty text is not kept.
  void Add(const std::string& text);
  const std::vector<std::string>& Entries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
};

}  // namespace editor
