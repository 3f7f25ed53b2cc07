/*
 * Keeps the texts of a search edit newest first, each once, at most kMaxEntries of them.
 */
#include "editor/core/TextHistory.h"

#include <algorithm>

namespace editor {

void TextHistory::Add(const std::string& text) {
  if (text.empty()) return;
  std::erase(entries_, text);
  entries_.insert(entries_.begin(), text);
  if (entries_.size() > kMaxEntries) entries_.resize(kMaxEntries);
}

}  // namespace editor
