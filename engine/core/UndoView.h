#pragma once

#include <cstdint>

#include "engine/core/UndoStorageTypes.h"

namespace engine {

// The view an undo step was recorded from and is undone in: its caret,
// selection, modes and bookmarks travel with the step.
class UndoView {
 public:
  virtual ~UndoView() = default;

  virtual UndoViewState CaptureUndoView() const = 0;
  // Caret (one column right for a low nibble in the hex field of a non-empty
  // buffer), ModifiedFlag, insert mode, selection (an upper bound of -1 moves
  // the caret to the lower bound), unicode flags, Translation, BytesPerUnit.
  virtual void RestoreUndoView(const UndoViewState& view) = 0;

  virtual UndoBookmarks CaptureBookmarks() const = 0;
  virtual void RestoreBookmarks(const UndoBookmarks& bookmarks) = 0;
  // Moves every set bookmark at or after from by delta; sizeAfter is the data
  // size once the change is made (recording happens before the change), and a
  // bookmark pushed beyond it is unset.
  virtual void ShiftBookmarks(int64_t from, int64_t delta, int64_t sizeAfter) = 0;

  // The data shrank under the view while a step was undone or redone: a caret
  // beyond the new end comes back into the data.
  virtual void DataShrunk() {}
  // Repaint and Changed; after redo also the bookmark signal.
  virtual void UndoApplied() = 0;
  virtual void RedoApplied() = 0;
};

}  // namespace engine
