#pragma once

#include <cstdint>

#include "engine/core/UndoStorageTypes.h"

namespace engine {

// What the undo storage needs of the document it records: its bytes, change
// marks, bookmarks and view state. The hex-grid control implements it; tests
// use a small model. Names and signatures follow DocumentBuffer where it
// already has the operation, so deriving from this interface makes those
// members the implementations.
class UndoDocument {
 public:
  virtual ~UndoDocument() = default;

  // --- settings read by admission and availability ---
  virtual int32_t DataSize() const = 0;
  virtual int32_t MaxUndo() const = 0;  // 0 or less: unbounded
  virtual bool ReadOnlyView() const = 0;
  virtual bool NoSizeChange() const = 0;
  virtual void SetModifiedFlag(bool value) = 0;

  // --- bytes ---
  // The contiguous block; valid until the next size change.
  virtual uint8_t* DataPointer() = 0;
  // Overwrites inside the data (the control's virtual WriteBytes).
  virtual void WriteBytes(const void* src, int32_t pos, int32_t count) = 0;
  // Grows by count at pos, copying src in.
  virtual void InsertRoom(const void* src, int32_t count, int32_t pos) = 0;
  // Removes [start, endExclusive); undo passes -1 for row and col, the view is
  // restored afterwards anyway.
  virtual void RemoveRange(int32_t start, int32_t endExclusive, int32_t row, int32_t col) = 0;
  // Cuts or extends the data at its end and lays the rows out again; a caret
  // beyond the new end must first be brought back into the data.
  virtual void ResizeData(int32_t size) = 0;

  // --- change marks (the raw bits, whatever the insert mode) ---
  virtual bool ChangeMark(int32_t pos) const = 0;
  virtual void SetChangeMark(int32_t pos, bool value) = 0;
  // Drops every mark at or beyond pos.
  virtual void TruncateChangeMarks(int32_t pos) = 0;

  // --- view ---
  virtual UndoViewState CaptureUndoView() const = 0;
  // Caret (one column right for a low nibble in the hex field of a non-empty
  // buffer), ModifiedFlag, insert mode, selection (an upper bound of -1 moves
  // the caret to the lower bound), unicode flags, Translation, BytesPerUnit.
  virtual void RestoreUndoView(const UndoViewState& view) = 0;

  // --- bookmarks ---
  virtual UndoBookmarks CaptureBookmarks() const = 0;
  virtual void RestoreBookmarks(const UndoBookmarks& bookmarks) = 0;
  // Moves every set bookmark at or after from by delta; sizeAfter is the data
  // size once the change is made (recording happens before the change), and a
  // bookmark pushed beyond it is unset.
  virtual void ShiftBookmarks(int32_t from, int32_t delta, int32_t sizeAfter) = 0;

  // --- notifications: repaint and Changed; after redo also the bookmark signal ---
  virtual void UndoApplied() = 0;
  virtual void RedoApplied() = 0;
};

}  // namespace engine
