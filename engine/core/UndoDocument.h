#pragma once

#include <cstdint>

#include <span>

#include "engine/core/UndoStorageTypes.h"
#include "engine/core/UndoView.h"

namespace engine {

// What the undo storage needs of the document it records: its bytes and
// change marks, plus the view that records and restores caret, selection and
// bookmarks. The document implements it for its history; tests use a small
// model.
class UndoDocument : public UndoView {
 public:
  // --- settings read by admission and availability ---
  virtual int64_t DataSize() const = 0;
  virtual int32_t MaxUndo() const = 0;  // 0 or less: unbounded
  virtual bool ReadOnlyView() const = 0;
  virtual bool NoSizeChange() const = 0;
  virtual void SetModifiedFlag(bool value) = 0;

  // --- bytes ---
  virtual void ReadBytes(int64_t pos, std::span<uint8_t> out) const = 0;
  // Overwrites inside the data.
  virtual void WriteBytes(const void* src, int64_t pos, int64_t count) = 0;
  // Grows by count at pos, copying src in (zeros without src).
  virtual void InsertRoom(const void* src, int64_t count, int64_t pos) = 0;
  // Removes [start, endExclusive).
  virtual void RemoveRange(int64_t start, int64_t endExclusive) = 0;
  // Cuts or extends the data at its end.
  virtual void ResizeData(int64_t size) = 0;
  // Moves [from, DataSize()) one nibble left or right (see NibbleShift.h).
  virtual void ShiftNibbles(int64_t from, bool left) = 0;

  // --- large ranges kept by the store instead of copied (pieces) ---
  // An id for the bytes [pos, pos + count) as they are now, or -1 when the
  // store cannot keep them so (the storage copies them then).
  virtual int64_t KeepRange(int64_t /*pos*/, int64_t /*count*/) { return -1; }
  // Replaces [pos, pos + count) by the bytes kept under id.
  virtual void PutKept(int64_t /*id*/, int64_t /*pos*/, int64_t /*count*/) {}
  // The bytes kept under id are needed no longer.
  virtual void DropKept(int64_t /*id*/) {}

  // --- change marks (the raw bits, whatever the insert mode) ---
  virtual bool ChangeMark(int64_t pos) const = 0;
  virtual void SetChangeMark(int64_t pos, bool value) = 0;
  // Drops every mark at or beyond pos.
  virtual void TruncateChangeMarks(int64_t pos) = 0;
};

}  // namespace engine
