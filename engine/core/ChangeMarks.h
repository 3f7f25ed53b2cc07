#pragma once

#include <cstdint>
#include <map>

namespace engine {

// One bit per byte position: the byte was overwritten since load or save.
// The set covers positions [0, Size()); it grows only when a bit is set.
// Kept as runs of marked positions, so a mark far into a large file costs
// no memory for the positions before it.
class ChangeMarks {
 public:
  int64_t Size() const { return size_; }
  bool Get(int64_t pos) const;
  // Writes the bit; a true bit beyond the set grows it with false bits.
  void Set(int64_t pos, bool value);
  void Clear();
  // Drops every bit at or beyond size.
  void Truncate(int64_t size);

 private:
  std::map<int64_t, int64_t> runs_;  // start -> end (exclusive), apart and in order
  int64_t size_ = 0;
};

}  // namespace engine
