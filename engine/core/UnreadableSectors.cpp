#include "engine/core/UnreadableSectors.h"

#include <iterator>

namespace engine {

void UnreadableSectors::Add(int64_t sector) {
  const std::lock_guard lock(mutex_);
  if (sectors_.insert(sector).second) count_.store(static_cast<int64_t>(sectors_.size()), std::memory_order_relaxed);
}

bool UnreadableSectors::Contains(int64_t pos) const {
  if (Count() == 0) return false;
  const std::lock_guard lock(mutex_);
  return sectors_.count(pos / sectorSize_) > 0;
}

int64_t UnreadableSectors::CountIn(int64_t from, int64_t to) const {
  if (Count() == 0 || to <= from) return 0;
  const std::lock_guard lock(mutex_);
  return std::distance(sectors_.lower_bound(from / sectorSize_), sectors_.lower_bound((to - 1) / sectorSize_ + 1));
}

std::set<int64_t> UnreadableSectors::In(int64_t from, int64_t to) const {
  if (Count() == 0 || to <= from) return {};
  const std::lock_guard lock(mutex_);
  return {sectors_.lower_bound(from / sectorSize_), sectors_.lower_bound((to - 1) / sectorSize_ + 1)};
}

}  // namespace engine
