#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "editor/core/HashJob.h"
#include "editor/core/PieceFingerprint.h"

namespace editor {

// The checksums last computed, found again by where their bytes come from;
// the least recently used entry goes first once kCapacity are held.
// Entries whose sources are gone are dropped, never matched.
class HashCache {
 public:
  static constexpr size_t kCapacity = 16;

  std::optional<HashTexts> Find(const PieceFingerprint& fingerprint);
  void Put(PieceFingerprint fingerprint, HashTexts texts);
  size_t Size() const { return entries_.size(); }

 private:
  // Most recently used last.
  std::vector<std::pair<PieceFingerprint, HashTexts>> entries_;
};

}  // namespace editor
