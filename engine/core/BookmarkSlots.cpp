/*
 * Holds the bookmark operations that have rules: toggling one slot and shifting every set slot by
 * a signed delta.
 */
#include "engine/core/BookmarkSlots.h"

#include "engine/core/EngineErrors.h"

namespace engine {

void BookmarkSlots::Toggle(int index, int64_t position, bool inCharField) {
  if (!ValidIndex(index)) throw EMPDatavisor("Invalid bookmark index");
  Bookmark& slot = slots_[static_cast<size_t>(index)];
  // Both position and field must match to unset, so toggling the same position in the other field
  // moves the slot there instead.
  slot.position = (slot.position == position && slot.inCharField == inCharField) ? -1 : position;
  slot.inCharField = inCharField;
}

bool BookmarkSlots::Adjust(int64_t from, int64_t delta, int64_t dataSize) {
  if (from < 0) return false;
  bool changed = false;
  for (Bookmark& slot : slots_) {
    // A zero delta changes nothing and reports false.
    if (!slot.IsSet() || slot.position < from || delta == 0) continue;
    slot.position += delta;
    // Landing exactly on dataSize stays set; e.g. position 10 with delta -12 gives -2 and is
    // unset.
    if (slot.position > dataSize || slot.position < 0) slot.position = -1;
    changed = true;
  }
  return changed;
}

}  // namespace engine
