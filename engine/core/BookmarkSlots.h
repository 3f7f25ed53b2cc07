#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

struct Bookmark {
  int64_t position = -1;  // -1: unset
  bool inCharField = false;
  bool IsSet() const { return position >= 0; }
};

// The ten bookmarks. Each operation reports whether any slot changed so the
// owner can notify.
class BookmarkSlots {
 public:
  static constexpr int kCount = 10;

  const Bookmark& operator[](int index) const { return slots_[static_cast<size_t>(index)]; }
  static bool ValidIndex(int index) { return index >= 0 && index < kCount; }

  // Unsets the slot when it already holds exactly this place, else sets it.
  // Raises "Invalid bookmark index" for an index outside 0..9.
  void Toggle(int index, int64_t position, bool inCharField);
  void Assign(int index, const Bookmark& mark) { slots_[static_cast<size_t>(index)] = mark; }
  void Unset(int index) { slots_[static_cast<size_t>(index)].position = -1; }
  // Moves every slot at or after from by delta; slots pushed beyond dataSize are unset.
  bool Adjust(int64_t from, int64_t delta, int64_t dataSize);

 private:
  std::array<Bookmark, kCount> slots_{};
};

}  // namespace engine
