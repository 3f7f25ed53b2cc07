#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MemoryStream.h"
#include "engine/core/UndoDocument.h"
#include "engine/core/UndoStorageRecord.h"
#include "engine/core/UndoStorageTypes.h"

namespace engine {

// The undo history of one document: a single stream of variable-length
// records, oldest first, each holding the bytes its change destroys and the
// view to restore. Bounded by the owner's MaxUndo. After an undo, one redo
// record allows the undone change to be made again.
//
// The record removed by the last undo stays in the stream's memory just past
// the live records, so popping it and putting it back for redo copy nothing.
class UndoStorage {
 public:
  explicit UndoStorage(UndoDocument& owner) : owner_(owner) {}
  ~UndoStorage();
  UndoStorage(const UndoStorage&) = delete;
  UndoStorage& operator=(const UndoStorage&) = delete;

  // The admission test: whether a step of this kind may be recorded now.
  bool Admits(UndoKind kind, int64_t count, int64_t oldCount) const;
  // Called by every editing command before it changes anything. Raises
  // "Cannot update undo storage" when not admitted; records unless a group is
  // open; sets the owner's ModifiedFlag. An empty description means the
  // kind's default.
  void CreateUndo(UndoKind kind, int64_t position, const std::string& description, int64_t oldCount, int64_t count);
  // One step grouping the last count records under one name.
  void GroupLast(int64_t count, const std::string& description);
  // Gives the newest record the range [position, position + oldCount - 1]
  // as the selection to restore, and position as its caret.
  void AttachSelection(int64_t position, int64_t oldCount);

  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();
  std::string UndoDescription() const;
  void ClearUndo();

  // Groups: nothing is recorded and undo is unavailable while one is open.
  // Bytes written meanwhile (NoteDataWritten) leave older records out of step
  // with the data, so closing such a group empties the history.
  void BeginGroup();
  void EndGroup();
  bool GroupOpen() const { return groupDepth_ > 0; }
  int GroupDepth() const { return groupDepth_; }
  void NoteDataWritten();

  // The stream as MaxUndo counts it: live records only.
  int64_t Size() const { return recordsEnd_; }
  int32_t RecordCount() const { return recordCount_; }
  const uint8_t* Memory() const { return stream_.Memory(); }

 private:
  struct RedoRecord {
    UndoKind kind = UndoKind::ChangeBytes;
    int64_t position = 0;
    int64_t count = 0;
    int64_t oldCount = 0;
    UndoViewState view;
    bool markAtPosition = false;
    bool markAtNext = false;
    MemoryStream data;  // large copies get the document's kind of memory
    int64_t kept = -1;  // or the id under which the document keeps the bytes
    UndoBookmarks bookmarks;
  };

  void Record(UndoKind kind, int64_t position, const std::string& description, int64_t oldCount, int64_t count);
  void CheckRecordRange(UndoKind kind, int64_t position, int64_t oldCount, int64_t count) const;
  void DropOldestBeyondLimit();
  std::optional<undo_record::Decoded> Newest() const;
  bool FitsData(const undo_record::Decoded& record) const;
  RedoRecord BuildRedo(const undo_record::Decoded& record) const;
  void ApplyUndo(const undo_record::Decoded& record);
  bool FitsData(const RedoRecord& redo) const;
  void ApplyRedo(const RedoRecord& redo);
  // Removes the newest record; kept for redo when keepForRedo.
  void PopNewest(int32_t length, bool keepForRedo);
  void UndoGroup(const undo_record::Decoded& record);
  void SetRecordsEnd(int64_t end);
  void DiscardPopped();
  // Lets the document drop what the records in [from, to) of the stream keep.
  void DropKeptIn(int64_t from, int64_t to);
  void ResetRedo();
  // Puts the bytes kept under id over [pos, pos + count).
  void PutKept(int64_t id, int64_t pos, int64_t count);
  void RemoveAndKeepViewInData(int64_t start, int64_t endExclusive);
  void ResizeAndKeepViewInData(int64_t size);
  // Empties the records but keeps what a redo needs.
  void ClearKeepingRedo();

  UndoDocument& owner_;
  MemoryStream stream_;     // records, then the popped record
  int64_t recordsEnd_ = 0;      // live records end here
  int64_t poppedSize_ = 0;      // bytes of the popped record after recordsEnd_
  int32_t recordCount_ = 0;
  int groupDepth_ = 0;
  bool groupTouched_ = false;
  std::string description_;
  std::string poppedDescription_;
  std::optional<RedoRecord> redo_;
};

}  // namespace engine
