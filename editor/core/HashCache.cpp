/*
 * Keeps recently computed checksums in a vector ordered from least to most recently used, keyed by
 * fingerprints; Find and Put both drop entries whose fingerprint is no longer alive before
 * anything else.
 */
#include "editor/core/HashCache.h"

#include <algorithm>

namespace editor {

std::optional<HashTexts> HashCache::Find(const PieceFingerprint& fingerprint) {
  // Dead entries are removed before the search, so they can never match.
  std::erase_if(entries_, [](const auto& entry) { return !entry.first.Alive(); });
  const auto found =
      std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == fingerprint; });
  if (found == entries_.end()) return std::nullopt;
  // Rotating moves the hit to the back, which makes it the most recently used.
  std::rotate(found, found + 1, entries_.end());
  return entries_.back().second;
}

void HashCache::Put(PieceFingerprint fingerprint, HashTexts texts) {
  if (!fingerprint.Alive()) return;
  std::erase_if(entries_, [&](const auto& entry) { return !entry.first.Alive() || entry.first == fingerprint; });
  // The front entry is the least recently used, so it is the one evicted.
  if (entries_.size() == kCapacity) entries_.erase(entries_.begin());
  entries_.emplace_back(std::move(fingerprint), std::move(texts));
}

}  // namespace editor
