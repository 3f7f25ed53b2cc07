#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>

namespace engine {

// The sectors of a disk found unreadable so far (the medium failed on them).
// Reads find them, painting and searches ask about them, on any thread.
class UnreadableSectors {
 public:
  explicit UnreadableSectors(int64_t sectorSize) : sectorSize_(sectorSize) {}

  int64_t SectorSize() const { return sectorSize_; }
  void Add(int64_t sector);
  int64_t Count() const { return count_.load(std::memory_order_relaxed); }
  // Whether the byte at pos lies in an unreadable sector.
  bool Contains(int64_t pos) const;
  // How many unreadable sectors overlap [from, to).
  int64_t CountIn(int64_t from, int64_t to) const;
  // The sectors that overlap [from, to), in order.
  std::set<int64_t> In(int64_t from, int64_t to) const;

 private:
  const int64_t sectorSize_;
  mutable std::mutex mutex_;
  std::set<int64_t> sectors_;
  std::atomic<int64_t> count_{0};
};

}  // namespace engine
