/*
 * Keeps the undo history as records appended to one byte stream, plus a single redo step, and
 * applies both through UndoDocument. Each record holds its length at its start and again in a
 * trailer, so DropOldestBeyondLimit and DropKeptIn walk records forward while Newest reads the
 * newest one backward from recordsEnd_. Undo pops the newest record but leaves its bytes past
 * recordsEnd_ (poppedSize_). Redo applies the RedoRecord that BuildRedo made before that undo and
 * then takes the popped bytes back. Ranges the document keeps under an id must be released
 * wherever a record or redo step is discarded. While a group is open, nothing is recorded or
 * undone.
 */
#include "engine/core/UndoStorage.h"

#include <cstring>
#include <limits>

#include "engine/core/DocumentLimits.h"
#include "engine/core/EngineErrors.h"

namespace engine {

using namespace undo_record;

namespace {

using Kind = UndoKind;

bool Within(int64_t position, int64_t count, int64_t size) {
  // The count is checked on its own so that a negative count cannot pass by shrinking position +
  // count. Example: position 8, count 3, size 10 fails since 11 > 10; position 10, count 0 passes,
  // being the end of the data.
  return position >= 0 && count >= 0 && position + count <= size;
}

}  // namespace

bool UndoStorage::Admits(Kind kind, int64_t count, int64_t oldCount) const {
  // On empty data, only kinds that add bytes and AllDataSaved are admitted; a Group is admitted
  // there too when at least count records exist for it to gather.
  bool admitted =
      owner_.DataSize() > 0 || kind == Kind::InsertBuffer || kind == Kind::AppendBuffer || kind == Kind::AllDataSaved;
  if (!admitted && kind == Kind::Group && recordCount_ >= count) admitted = true;
  // A document whose size is fixed refuses every kind that changes its size; a Replace passes only
  // when it keeps the length.
  if (admitted && owner_.NoSizeChange()) {
    switch (kind) {
      case Kind::RemoveData:
      case Kind::InsertBuffer:
      case Kind::AppendBuffer:
      case Kind::InsertNibble:
      case Kind::DeleteNibble: admitted = false; break;
      case Kind::Replace: admitted = count == oldCount; break;
      default: break;
    }
  }
  return admitted;
}

void UndoStorage::CreateUndo(Kind kind, int64_t position, const std::string& description, int64_t oldCount,
                             int64_t count) {
  if (!Admits(kind, count, oldCount)) throw EMPDatavisor(kCannotUpdateUndoMessage);
  // Inside a group the change is admitted but not recorded, and the document is still marked
  // modified.
  if (groupDepth_ == 0) Record(kind, position, description, oldCount, count);
  owner_.SetModifiedFlag(true);
}

void UndoStorage::GroupLast(int64_t count, const std::string& description) {
  CreateUndo(Kind::Group, 0, description, 0, count);
}

void UndoStorage::CheckRecordRange(Kind kind, int64_t p, int64_t oldCount, int64_t count) const {
  const int64_t size = owner_.DataSize();
  bool fits = count >= 0;
  switch (kind) {
    case Kind::ChangeBytes:
    case Kind::RemoveData:
    // These kinds copy count bytes from p, so the whole range must lie in the data; Within also
    // rejects a negative count.
    case Kind::Convert: fits = Within(p, count, size); break;
    case Kind::Replace: fits = fits && Within(p, oldCount, size); break;
    // An insertion point may equal the size, which appends at the end; the nibble kinds need the
    // byte at p itself.
    case Kind::InsertBuffer: fits = fits && Within(p, 0, size); break;
    case Kind::InsertNibble:
    case Kind::DeleteNibble: fits = Within(p, 1, size); break;
    default: break;
  }
  if (!fits) throw EMPDatavisor(kOutOfBoundsMessage);
}

void UndoStorage::Record(Kind kind, int64_t p, const std::string& description, int64_t oldCount, int64_t count) {
  CheckRecordRange(kind, p, oldCount, count);
  const std::string groupName = kind == Kind::Group ? GroupName(description) : std::string();
  const UndoViewState view = owner_.CaptureUndoView();
  // Large ranges are kept by the document (as pieces) where it can, not copied.
  const int64_t saved = kind == Kind::Replace                                                            ? oldCount
                        : kind == Kind::ChangeBytes || kind == Kind::RemoveData || kind == Kind::Convert ? count
                                                                                                         : 0;
  // saved is how many current bytes the record must hold to undo the change: the old range of a
  // Replace, count for kinds that overwrite or remove, and none for the rest. From kKeepFrom bytes
  // on, the document is asked to keep them; -1 means they are copied.
  const int64_t kept = saved >= kKeepFrom ? owner_.KeepRange(p, saved) : -1;
  const int64_t dataSize = kept >= 0 ? kKeptIdSize : DataSizeFor(kind, count, oldCount, groupName);
  const bool hasDescription = !description.empty();
  const int64_t length = int64_t{dataSize} + kFixedSize +
                         (hasDescription ? int64_t(description.size()) + kDescriptionLengthSize : 0) +
                         (view.hasSelection ? kSelectionSize : 0);
  // The whole record must fit the int32 length fields. On refusal the kept id is released, since
  // no record will hold it, and the history has not changed yet.
  if (length > std::numeric_limits<int32_t>::max()) {
    if (kept >= 0) owner_.DropKept(kept);
    throw EMPDatavisor(TooLargeText(length));
  }

  // A new change makes the redo step and the popped record unreachable, so both are released
  // first. Old records are dropped before the new one is appended, so the new record is not
  // counted against the limit.
  ResetRedo();
  DiscardPopped();
  DropOldestBeyondLimit();
  description_ = hasDescription ? description : DefaultUndoDescription(kind);

  const int64_t start = recordsEnd_;
  stream_.SetSize(start + length);
  uint8_t* record = stream_.Memory() + start;
  // Copies the bytes the change will overwrite into the record's data area; n of 0 copies nothing.
  const auto keep = [&](int64_t from, int64_t n) {
    if (n > 0) owner_.ReadBytes(from, {record + kDataOffset, static_cast<size_t>(n)});
  };

  uint32_t flags = 1u << static_cast<int>(kind);
  if (view.modified) flags |= kWasModified;
  if (view.lowNibble) flags |= kLowNibble;
  if (view.charField) flags |= kCharField;
  if (view.hasSelection) flags |= kHasSelection;
  if (view.insertMode) flags |= kInsertMode;
  if (view.unicodeChars) flags |= kUnicodeChars;
  if (view.unicodeBigEndian) flags |= kUnicodeBigEndian;
  if (hasDescription) flags |= kHasDescription;

  record[kDataOffset] = 0;  // kinds without data keep a single zero byte
  if (kept >= 0) {
    flags |= kKeptBytes;
    WriteInt64(record + kDataOffset, kept);
  }
  // With kept bytes, the switch goes to CursorMovement, whose default branch copies nothing: the
  // id already written stands for the data, and no change marks are recorded.
  switch (kept >= 0 ? Kind::CursorMovement : kind) {
    case Kind::ChangeBytes:
      // Marks are recorded for the first byte and, in a two-byte change, the second; ApplyUndo
      // restores the second only when count is 2.
      if (count > 0 && owner_.ChangeMark(p)) flags |= kMarkAtPosition;
      if (count == 2 && owner_.ChangeMark(p + 1)) flags |= kMarkAtNext;
      [[fallthrough]];
    case Kind::RemoveData:
    case Kind::Convert: keep(p, count); break;
    case Kind::Replace: keep(p, oldCount); break;
    case Kind::InsertNibble:
    case Kind::DeleteNibble:
      keep(p, 1);
      if (owner_.ChangeMark(p)) flags |= kMarkAtPosition;
      break;
    case Kind::Group:
      // The name's length is stored in a single byte in front of the name.
      record[kDataOffset] = static_cast<uint8_t>(groupName.size());
      std::memcpy(record + kDataOffset + 1, groupName.data(), groupName.size());
      break;
    default: break;
  }

  WriteInt(record + kLengthOffset, static_cast<int32_t>(length));
  WriteInt(record + kFlagsOffset, static_cast<int32_t>(flags));
  WriteInt64(record + kCaretOffset, view.caretPosition);
  WriteInt64(record + kPositionOffset, p);
  WriteInt64(record + kCountOffset, count);
  WriteInt64(record + kOldCountOffset, kind == Kind::Replace ? oldCount : 0);
  record[kTranslationOffset] = view.translation;
  WriteInt(record + kBytesPerUnitOffset, view.bytesPerUnit);
  // After the data come the description bytes, then their length, then the selection as three
  // 8-byte values (lower, upper, firstEnd), and last the length again as the trailer that Newest
  // reads.
  int64_t at = kDataOffset + dataSize;
  if (hasDescription) {
    std::memcpy(record + at, description.data(), description.size());
    at += static_cast<int64_t>(description.size());
    WriteInt(record + at, static_cast<int32_t>(description.size()));
    at += kDescriptionLengthSize;
  }
  if (view.hasSelection) {
    WriteInt64(record + at, view.selection.lower);
    WriteInt64(record + at + 8, view.selection.upper);
    WriteInt64(record + at + 16, view.selection.firstEnd);
    at += kSelectionSize;
  }
  WriteInt(record + at, static_cast<int32_t>(length));
  SetRecordsEnd(start + length);
  ++recordCount_;

  // Bookmarks stay on the bytes they mark; the change itself follows.
  const int64_t size = owner_.DataSize();
  // size is still the size before the change, because the range checks above need the range inside
  // the current data. Example: size 100 and RemoveData at 10 with count 5 shift bookmarks from 15
  // by -5 within a new size of 95.
  switch (kind) {
    case Kind::RemoveData: owner_.ShiftBookmarks(p + count, -count, size - count); break;
    case Kind::InsertBuffer: owner_.ShiftBookmarks(p, count, size + count); break;
    case Kind::Replace:
      if (count != oldCount) owner_.ShiftBookmarks(p + oldCount, count - oldCount, size + count - oldCount);
      break;
    default: break;
  }
}

void UndoStorage::DropOldestBeyondLimit() {
  const int32_t limit = owner_.MaxUndo();
  // The limit is compared with the bytes the records take, not with how many records there are.
  if (limit <= 0) return;
  const uint8_t* memory = stream_.Memory();
  int64_t dropBytes = 0;
  int32_t dropped = 0;
  // Records are walked from the stream's start by their leading length. Example: limit 1000 and
  // records of 300, 400 and 500 bytes (end 1200): the first record is dropped, 900 bytes remain
  // and the walk stops.
  while (recordCount_ - dropped > 0 && recordsEnd_ - dropBytes > limit) {
    const int32_t length = recordsEnd_ - dropBytes >= 4 ? ReadInt(memory + dropBytes) : 0;
    if (length < kMinLength || length > recordsEnd_ - dropBytes) {
      ClearUndo();  // corrupt: nothing in the history can be trusted
      return;
    }
    dropBytes += length;
    ++dropped;
  }
  if (dropped == 0) return;
  // The ids are released before the move, because DropKeptIn reads the records that the move
  // overwrites.
  DropKeptIn(0, dropBytes);
  // One move for all dropped records.
  stream_.MoveBytes(dropBytes, 0, recordsEnd_ - dropBytes);
  stream_.SetSize(recordsEnd_ - dropBytes);
  recordCount_ -= dropped;
  SetRecordsEnd(recordsEnd_ - dropBytes);
}

void UndoStorage::AttachSelection(int64_t position, int64_t oldCount) {
  if (!CanUndo()) return;
  const std::optional<Decoded> newest = Newest();
  if (!newest) return;
  const int64_t start = recordsEnd_ - newest->length;
  // A record without a selection block grows by one. The popped record behind it is moved up first
  // so it still starts at recordsEnd_, and both length fields are rewritten.
  if (!newest->hasSelection) {
    const int64_t oldEnd = recordsEnd_;
    stream_.SetSize(stream_.Size() + kSelectionSize);
    stream_.MoveBytes(oldEnd, oldEnd + kSelectionSize, poppedSize_);
    uint8_t* record = stream_.Memory() + start;
    const int32_t length = newest->length + kSelectionSize;
    WriteInt(record + kLengthOffset, length);
    WriteInt(record + kFlagsOffset, static_cast<int32_t>(newest->flags | kHasSelection));
    WriteInt(record + length - kTrailerSize, length);
    recordsEnd_ += kSelectionSize;
  }
  uint8_t* record = stream_.Memory() + start;
  // The block sits just before the trailer; in a record that just grew, it overwrites the old
  // trailer. Example: position 20 and oldCount 4 store lower 20, upper 23 and firstEnd 20;
  // oldCount 0 stores upper -1.
  uint8_t* block = stream_.Memory() + recordsEnd_ - kTrailerSize - kSelectionSize;
  WriteInt64(record + kCaretOffset, position);
  WriteInt64(block, position);
  WriteInt64(block + 8, oldCount == 0 ? -1 : position + oldCount - 1);
  WriteInt64(block + 16, position);
}

bool UndoStorage::CanUndo() const {
  // An open group hides the history, so nothing recorded before the group can be undone while it
  // is open.
  return !owner_.ReadOnlyView() && recordCount_ > 0 && groupDepth_ == 0 && recordsEnd_ > 0;
}

bool UndoStorage::CanRedo() const { return !owner_.ReadOnlyView() && redo_.has_value(); }

std::string UndoStorage::UndoDescription() const { return CanUndo() ? description_ : kNoUndoText; }

std::optional<Decoded> UndoStorage::Newest() const {
  // A trailer length shorter than a record, or longer than the history, makes the stream
  // unreadable and yields nothing.
  if (recordsEnd_ < kMinLength) return std::nullopt;
  const int32_t length = ReadInt(stream_.Memory() + recordsEnd_ - kTrailerSize);
  if (length < kMinLength || length > recordsEnd_) return std::nullopt;
  return Decode(stream_.Memory() + recordsEnd_ - length, length);
}

// Whether the record still lines up with the data; a record that does not
// would corrupt the document if applied.
bool UndoStorage::FitsData(const Decoded& r) const {
  const int64_t size = owner_.DataSize();
  const int64_t p = r.position;
  const int64_t c = r.count;
  const bool kept = r.kept >= 0;
  switch (r.kind) {
    case Kind::ChangeBytes:
    // Without kept bytes, the record must hold at least as many bytes as it writes back.
    case Kind::Convert: return Within(p, c, size) && (kept || r.dataSize >= c);
    case Kind::RemoveData:
      // c <= kMaxDocumentSize - size is size + c <= kMaxDocumentSize, written so it cannot
      // overflow; reinserting the bytes must not pass the document limit.
      return Within(p, 0, size) && c >= 0 && (kept || r.dataSize >= c) && c <= kMaxDocumentSize - size;
    case Kind::InsertBuffer: return Within(p, c, size);
    case Kind::Replace:
      return Within(p, c, size) && r.oldCount >= 0 && (kept || r.dataSize >= r.oldCount) &&
             r.oldCount - c <= kMaxDocumentSize - size;
    case Kind::AppendBuffer: return Within(p, 0, size);
    // Inserting a nibble added a byte, so at least two bytes must exist from p.
    case Kind::InsertNibble: return Within(p, 2, size);
    case Kind::DeleteNibble: return Within(p, 1, size);
    default: return true;
  }
}

void UndoStorage::Undo() {
  if (!CanUndo()) {
    // Nothing to undo: empty what is left. A history that is only out of
    // reach for the moment (read-only view, open group) is kept.
    if (recordCount_ == 0 || recordsEnd_ < kMinLength) ClearKeepingRedo();
    return;
  }
  DiscardPopped();  // the popped record of an earlier undo gives way to this one
  const std::optional<Decoded> record = Newest();
  // A corrupt record, or one that no longer matches the data, clears the whole history, since the
  // older records rest on it.
  if (!record || !FitsData(*record)) {
    ClearUndo();
    return;
  }
  if (record->kind == Kind::Group) {
    UndoGroup(*record);
    return;
  }
  ResetRedo();
  // The redo step is taken from the data before the undo changes it. If applying throws, the step
  // is dropped and the record stays newest.
  redo_ = BuildRedo(*record);
  try {
    ApplyUndo(*record);
  } catch (...) {
    ResetRedo();
    throw;
  }
  owner_.RestoreUndoView(record->View());
  // Popped after the view is restored; its bytes stay past recordsEnd_ for Redo.
  PopNewest(record->length, true);
  owner_.UndoApplied();
}

void UndoStorage::UndoGroup(const Decoded& record) {
  ResetRedo();
  const int64_t steps = record.count;
  // The group record is cut from the stream without being kept. Up to count records are then
  // undone one by one, each Undo discarding the record the previous one popped; the last one is
  // discarded below.
  PopNewest(record.length, false);
  for (int64_t i = 0; i < steps && CanUndo(); ++i) Undo();
  // A group cannot be redone.
  ResetRedo();
  DiscardPopped();
}

UndoStorage::RedoRecord UndoStorage::BuildRedo(const Decoded& r) const {
  // The step holds the bytes as they are after the change, before the undo replaces them.
  RedoRecord redo;
  redo.kind = r.kind;
  redo.position = r.position;
  redo.count = r.count;
  redo.oldCount = r.oldCount;
  redo.view = owner_.CaptureUndoView();
  redo.bookmarks = owner_.CaptureBookmarks();
  const int64_t size = owner_.DataSize();
  const auto keep = [&](int64_t from, int64_t count) {
    if (count <= 0) return;
    // From kKeepFrom bytes on, the document keeps the range when it can; otherwise the range is
    // copied into redo.data.
    if (count >= kKeepFrom) redo.kept = owner_.KeepRange(from, count);
    if (redo.kept >= 0) return;
    redo.data.SetSize(count);
    owner_.ReadBytes(from, {redo.data.Memory(), static_cast<size_t>(count)});
  };
  switch (r.kind) {
    case Kind::ChangeBytes:
      keep(r.position, r.count);
      redo.markAtPosition = owner_.ChangeMark(r.position);
      // Both marks are captured whatever the count is; Redo sets the second only for a two-byte
      // change.
      redo.markAtNext = owner_.ChangeMark(r.position + 1);
      break;
    case Kind::InsertBuffer:
    case Kind::Replace:
    case Kind::Convert: keep(r.position, r.count); break;
    case Kind::AppendBuffer: keep(r.position, size - r.position); break;
    case Kind::InsertNibble:
    case Kind::DeleteNibble:
      // A nibble shift moves every byte from p on, so the whole data is taken and count becomes
      // the size, which Redo later uses as the new size.
      keep(0, size);
      redo.count = size;
      break;
    default: break;
  }
  return redo;
}

void UndoStorage::ApplyUndo(const Decoded& r) {
  const int64_t p = r.position;
  const int64_t c = r.count;
  const int64_t o = r.oldCount;
  const bool markAtPosition = (r.flags & kMarkAtPosition) != 0;
  if (r.kept >= 0) {
    // Kept bytes go back as they were kept, replacing what the change made of them.
    switch (r.kind) {
      // PutKept replaces [p, p + count) with the kept bytes. For RemoveData it replaces nothing,
      // which is an insertion; for Replace, the c new bytes give way to the o old ones.
      case Kind::RemoveData:
        PutKept(r.kept, p, 0);
        owner_.ShiftBookmarks(p, c, owner_.DataSize());
        break;
      case Kind::Replace:
        PutKept(r.kept, p, c);
        if (o != c) owner_.ShiftBookmarks(p + c, o - c, owner_.DataSize());
        // The undo shrank the data, so the view is told in order to stay inside it.
        if (o < c) owner_.DataShrunk();
        break;
      default: PutKept(r.kept, p, c); break;
    }
    // For a Replace, the mark before p is dropped too, as in the copied path.
    owner_.TruncateChangeMarks(r.kind == Kind::Replace && p > 0 ? p - 1 : p);
    return;
  }
  switch (r.kind) {
    case Kind::ChangeBytes:
      if (c <= 0) break;
      owner_.WriteBytes(r.data, p, c);
      owner_.SetChangeMark(p, markAtPosition);
      if (c == 2) owner_.SetChangeMark(p + 1, (r.flags & kMarkAtNext) != 0);
      break;
    case Kind::RemoveData:
      owner_.InsertRoom(r.data, c, p);
      owner_.ShiftBookmarks(p, c, owner_.DataSize());
      owner_.TruncateChangeMarks(p);
      break;
    case Kind::InsertBuffer:
      RemoveAndKeepViewInData(p, p + c);
      owner_.ShiftBookmarks(p + c, -c, owner_.DataSize());
      owner_.TruncateChangeMarks(p);
      break;
    case Kind::Replace:
      // Resize the replaced range once, then write the old bytes over it.
      if (o > c) owner_.InsertRoom(nullptr, o - c, p);
      if (o < c) RemoveAndKeepViewInData(p, p + (c - o));
      owner_.WriteBytes(r.data, p, o);
      if (o != c) owner_.ShiftBookmarks(p + c, o - c, owner_.DataSize());
      owner_.TruncateChangeMarks(p > 0 ? p - 1 : 0);
      break;
    case Kind::AppendBuffer:
      // Cuts the data back to p, dropping everything after it.
      ResizeAndKeepViewInData(p);
      owner_.TruncateChangeMarks(p);
      break;
    case Kind::InsertNibble:
    case Kind::DeleteNibble: {
      const int64_t size = owner_.DataSize();
      // The shift runs opposite to the change: an inserted nibble is shifted back left and a
      // deleted one right. The byte at p is then restored from the record.
      owner_.ShiftNibbles(p, r.kind == Kind::InsertNibble);
      owner_.WriteBytes(r.data, p, 1);
      owner_.TruncateChangeMarks(p);
      owner_.SetChangeMark(p, markAtPosition);
      // Inserting a nibble added a byte at the end; deleting one kept the size.
      ResizeAndKeepViewInData(r.kind == Kind::InsertNibble ? size - 1 : size);
      break;
    }
    case Kind::Convert:
      owner_.WriteBytes(r.data, p, c);
      owner_.TruncateChangeMarks(p);
      break;
    default: break;
  }
}

void UndoStorage::PopNewest(int32_t length, bool keepForRedo) {
  // With keepForRedo, the bytes stay in the stream past recordsEnd_ as the popped record;
  // otherwise the stream is cut there. On the path from UndoGroup, poppedSize_ is already 0.
  SetRecordsEnd(recordsEnd_ - length);
  if (recordCount_ > 0) --recordCount_;
  if (keepForRedo) {
    poppedSize_ = length;
    poppedDescription_ = description_;
  } else {
    stream_.SetSize(recordsEnd_ + poppedSize_);
  }
  // The menu text follows the new newest record; when none is left, the history is emptied but a
  // popped record stays for redo.
  if (recordCount_ > 0 && recordsEnd_ >= kMinLength) {
    if (const std::optional<Decoded> newest = Newest()) description_ = MenuText(*newest);
  } else {
    ClearKeepingRedo();
  }
}

bool UndoStorage::FitsData(const RedoRecord& redo) const {
  const int64_t size = owner_.DataSize();
  const int64_t p = redo.position;
  const int64_t c = redo.count;
  switch (redo.kind) {
    case Kind::ChangeBytes:
    case Kind::RemoveData:
    // These kinds overwrite or remove count bytes at p. An insertion needs only p in [0, size]. A
    // Replace overwrites its oldCount current bytes.
    case Kind::Convert: return Within(p, c, size);
    case Kind::InsertBuffer: return Within(p, 0, size);
    case Kind::Replace: return Within(p, redo.oldCount, size);
    default: return true;
  }
}

void UndoStorage::Redo() {
  if (!CanRedo()) return;
  // The step is taken out first, so it is applied at most once, even when it no longer fits or
  // applying throws.
  RedoRecord redo = std::move(*redo_);
  redo_.reset();
  struct DropAfter {
    UndoDocument& owner;
    int64_t kept;
    // Releases the kept id on every way out of Redo, the early return and exceptions included,
    // since the step is gone either way.
    ~DropAfter() {
      if (kept >= 0) owner.DropKept(kept);
    }
  } dropAfter{owner_, redo.kept};
  // A step that no longer fits is dropped without any change, and the popped record stays past
  // recordsEnd_.
  if (!FitsData(redo)) return;
  const int64_t p = redo.position;
  const int64_t c = redo.count;
  const int64_t o = redo.oldCount;
  const uint8_t* data = redo.data.Memory();
  if (redo.kept >= 0) {
    switch (redo.kind) {
      case Kind::InsertBuffer: PutKept(redo.kept, p, 0); break;
      case Kind::Replace:
        PutKept(redo.kept, p, o);
        if (c < o) owner_.DataShrunk();
        break;
      case Kind::AppendBuffer: PutKept(redo.kept, owner_.DataSize(), 0); break;
      case Kind::InsertNibble:
      case Kind::DeleteNibble:
        // The whole data is replaced by the kept bytes, so the view is told the size may have
        // dropped.
        PutKept(redo.kept, 0, owner_.DataSize());
        owner_.DataShrunk();
        break;
      default: PutKept(redo.kept, p, c); break;
    }
  } else {
    switch (redo.kind) {
      case Kind::ChangeBytes:
      case Kind::Convert: owner_.WriteBytes(data, p, c); break;
      case Kind::RemoveData: RemoveAndKeepViewInData(p, p + c); break;
      case Kind::InsertBuffer: owner_.InsertRoom(data, c, p); break;
      case Kind::Replace:
        // Example: c = 5 and o = 3 insert 2 zero bytes at p, then write the 5 new bytes over [p, p
        // + 5).
        if (c > o) owner_.InsertRoom(nullptr, c - o, p);
        if (c < o) RemoveAndKeepViewInData(p, p + (o - c));
        owner_.WriteBytes(data, p, c);
        break;
      case Kind::AppendBuffer: owner_.InsertRoom(data, redo.data.Size(), owner_.DataSize()); break;
      case Kind::InsertNibble:
      case Kind::DeleteNibble:
        ResizeAndKeepViewInData(c);
        owner_.WriteBytes(data, 0, c);
        break;
      default: break;
    }
  }
  // The command being redone dropped the marks behind a size change; so does its redo.
  if (redo.kind != Kind::ChangeBytes && redo.kind != Kind::Convert) owner_.TruncateChangeMarks(p);

  // The bookmarks and view captured before the undo come back as they were after the original
  // change.
  owner_.RestoreBookmarks(redo.bookmarks);
  owner_.RestoreUndoView(redo.view);
  if (redo.kind == Kind::ChangeBytes && c > 0) {
    owner_.SetChangeMark(p, redo.markAtPosition);
    if (c == 2) owner_.SetChangeMark(p + 1, redo.markAtNext);
  }
  // The popped record rejoins the history with its description, so the redone change can be undone
  // again.
  if (poppedSize_ > 0) {
    SetRecordsEnd(recordsEnd_ + poppedSize_);
    poppedSize_ = 0;
    ++recordCount_;
    description_ = poppedDescription_;
  }
  owner_.RedoApplied();
}

void UndoStorage::RemoveAndKeepViewInData(int64_t start, int64_t endExclusive) {
  // After a shrink, the document is told so it can keep its view within the new size.
  owner_.RemoveRange(start, endExclusive);
  owner_.DataShrunk();
}

void UndoStorage::ResizeAndKeepViewInData(int64_t size) {
  owner_.ResizeData(size);
  owner_.DataShrunk();
}

// Clearing releases every id the history and redo step still hold.
UndoStorage::~UndoStorage() { ClearUndo(); }

void UndoStorage::DropKeptIn(int64_t from, int64_t to) {
  const uint8_t* memory = stream_.Memory();
  // Walks records forward by their leading length and releases the id of each record whose data is
  // kept.
  for (int64_t at = from; at + kMinLength <= to;) {
    const int32_t length = ReadInt(memory + at);
    // A corrupt stream keeps what it may have kept: only memory is lost.
    if (length < kMinLength || length > to - at) return;
    if (const std::optional<Decoded> record = Decode(memory + at, length); record && record->kept >= 0) {
      owner_.DropKept(record->kept);
    }
    at += length;
  }
}

void UndoStorage::ResetRedo() {
  if (redo_ && redo_->kept >= 0) owner_.DropKept(redo_->kept);
  redo_.reset();
}

void UndoStorage::PutKept(int64_t id, int64_t pos, int64_t count) { owner_.PutKept(id, pos, count); }

void UndoStorage::ClearUndo() {
  DropKeptIn(0, recordsEnd_ + poppedSize_);
  ResetRedo();
  stream_.SetSize(0);
  recordsEnd_ = 0;
  poppedSize_ = 0;
  recordCount_ = 0;
  groupDepth_ = 0;
  groupTouched_ = false;
  description_.clear();
  poppedDescription_.clear();
  redo_.reset();
}

void UndoStorage::ClearKeepingRedo() {
  DropKeptIn(0, recordsEnd_);
  // The popped record moves to the stream's start and poppedSize_ stays, so Redo can take it back
  // with recordsEnd_ at 0.
  if (poppedSize_ > 0 && recordsEnd_ > 0) stream_.MoveBytes(recordsEnd_, 0, poppedSize_);
  stream_.SetSize(poppedSize_);
  recordsEnd_ = 0;
  recordCount_ = 0;
  description_.clear();
}

void UndoStorage::DiscardPopped() {
  if (poppedSize_ > 0) {
    // The popped record's kept id is released before its bytes are cut from the stream.
    DropKeptIn(recordsEnd_, recordsEnd_ + poppedSize_);
    stream_.SetSize(recordsEnd_);
  }
  poppedSize_ = 0;
  poppedDescription_.clear();
}

void UndoStorage::SetRecordsEnd(int64_t end) {
  recordsEnd_ = end;
  // Fewer bytes than the smallest record can hold no record, so the count is zeroed with them.
  if (end < kMinLength) recordCount_ = 0;
}

void UndoStorage::BeginGroup() {
  // touched is reset only by the outermost begin, so a write inside any nested group counts.
  if (groupDepth_ == 0) groupTouched_ = false;
  ++groupDepth_;
}

void UndoStorage::EndGroup() {
  // An unmatched EndGroup is ignored. Changes inside a group are not recorded, so when data was
  // written, the older records no longer match it and the whole history is cleared.
  if (groupDepth_ == 0) return;
  --groupDepth_;
  if (groupDepth_ == 0 && groupTouched_) ClearUndo();
}

void UndoStorage::NoteDataWritten() {
  if (groupDepth_ > 0) groupTouched_ = true;
}

}  // namespace engine
