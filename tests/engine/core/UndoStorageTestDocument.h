/*
 * TestDocument implements the UndoDocument interface over a MemoryStream, a vector of change
 * marks, a bookmark array and a view state, and owns the UndoStorage that calls back into it. The
 * storage reads old bytes through ReadBytes and restores data through WriteBytes, InsertRoom,
 * RemoveRange, ResizeData and ShiftNibbles. It also saves and restores view and bookmarks through
 * the capture and restore pairs. Every command calls CreateUndo before touching the store, and
 * WriteBytes tells the storage through NoteDataWritten each time data is written. Tests change the
 * plain fields such as maxUndo, readOnlyView and noSizeChange directly to steer what the interface
 * reports.
 */
#pragma once

// A small document for the undo storage tests: a byte store, change marks,
// bookmarks and a view state, plus the editing commands reduced to what the
// undo storage sees of them (record first, then change).

#include <cstring>
#include <vector>

#include "engine/core/MemoryStream.h"
#include "engine/core/NibbleShift.h"
#include "engine/core/Translation.h"
#include "engine/core/UndoStorage.h"

namespace undo_test {

using engine::UndoKind;

class TestDocument : public engine::UndoDocument {
 public:
  // undo is given this document at construction and calls back into it through the overrides
  // below.
  TestDocument() : undo(*this) {}
  explicit TestDocument(const std::vector<uint8_t>& bytes) : undo(*this) { SetBytes(bytes); }

  engine::MemoryStream store;
  engine::UndoStorage undo;
  std::vector<bool> marks;
  engine::UndoViewState view;
  engine::UndoBookmarks bookmarks{};
  // The number of bytes the history may hold before the oldest record is dropped; 0 means no
  // limit.
  int32_t maxUndo = 1048576;
  bool readOnlyView = false;
  bool noSizeChange = false;
  bool modified = false;
  // Count the UndoApplied and RedoApplied callbacks, one per applied step.
  int undoNotices = 0;
  int redoNotices = 0;

  // Replaces the contents without recording or setting modified, so tests can put the data out of
  // step with the history.
  void SetBytes(const std::vector<uint8_t>& bytes) {
    store.SetSize(static_cast<int64_t>(bytes.size()));
    if (!bytes.empty()) std::memcpy(store.Memory(), bytes.data(), bytes.size());
  }
  std::vector<uint8_t> Bytes() const { return {store.Memory(), store.Memory() + store.Size()}; }

  // --- the interface ---
  int64_t DataSize() const override { return store.Size(); }
  int32_t MaxUndo() const override { return maxUndo; }
  bool ReadOnlyView() const override { return readOnlyView; }
  bool NoSizeChange() const override { return noSizeChange; }
  void SetModifiedFlag(bool value) override { modified = value; }
  // Copies without bounds checks, so the storage must pass ranges within the data.
  void ReadBytes(int64_t pos, std::span<uint8_t> out) const override {
    if (!out.empty()) std::memcpy(out.data(), store.Memory() + pos, out.size());
  }
  void ShiftNibbles(int64_t from, bool left) override {
    if (left) {
      engine::ShiftLeftByNibble(store.Memory(), from, store.Size());
    } else {
      engine::ShiftRightByNibble(store.Memory(), from, store.Size());
    }
  }
  // Every write marks the document modified and notifies the storage, including writes the storage
  // itself makes while undoing.
  void WriteBytes(const void* src, int64_t pos, int64_t count) override {
    store.WriteAt(src, pos, count);
    modified = true;
    undo.NoteDataWritten();
  }
  // Grows the store, then moves the tail up by count. For {1,2} with three bytes at 1, size
  // becomes 5 and the 2 moves to index 4. The gap is written only when src is given.
  void InsertRoom(const void* src, int64_t count, int64_t pos) override {
    const int64_t oldSize = store.Size();
    store.SetSize(oldSize + count);
    store.MoveBytes(pos, pos + count, oldSize - pos);
    if (src) WriteBytes(src, pos, count);
  }
  // Moves the tail down over the removed range before shrinking, so no byte after the range is
  // lost.
  void RemoveRange(int64_t start, int64_t endExclusive) override {
    store.MoveBytes(endExclusive, start, store.Size() - endExclusive);
    store.SetSize(store.Size() - (endExclusive - start));
  }
  void ResizeData(int64_t size) override { store.SetSize(size); }
  // Positions outside the vector read as unmarked.
  bool ChangeMark(int64_t pos) const override { return pos >= 0 && pos < int64_t(marks.size()) && marks[pos]; }
  // Setting a mark grows the vector as needed; clearing one beyond its end does nothing.
  void SetChangeMark(int64_t pos, bool value) override {
    if (value && pos >= int64_t(marks.size())) marks.resize(pos + 1);
    if (pos < int64_t(marks.size())) marks[pos] = value;
  }
  void TruncateChangeMarks(int64_t pos) override {
    if (int64_t(marks.size()) > pos) marks.resize(pos);
  }
  // Folds the modified flag into the captured view so that undo and redo also restore it.
  engine::UndoViewState CaptureUndoView() const override {
    engine::UndoViewState v = view;
    v.modified = modified;
    return v;
  }
  void RestoreUndoView(const engine::UndoViewState& v) override {
    view = v;
    modified = v.modified;
  }
  engine::UndoBookmarks CaptureBookmarks() const override { return bookmarks; }
  void RestoreBookmarks(const engine::UndoBookmarks& b) override { bookmarks = b; }
  // Negative positions mean unset and are skipped, and positions before from stay. A bookmark
  // moved past sizeAfter becomes unset, so a bookmark at 5 with delta -2 moves to 3.
  void ShiftBookmarks(int64_t from, int64_t delta, int64_t sizeAfter) override {
    for (auto& b : bookmarks) {
      if (b.position < 0 || b.position < from) continue;
      b.position += delta;
      if (b.position > sizeAfter) b.position = -1;
    }
  }
  void UndoApplied() override { ++undoNotices; }
  void RedoApplied() override { ++redoNotices; }

  // --- the commands as the editing code drives the storage ---
  void ChangeBytes(int64_t p, const std::vector<uint8_t>& bytes, const std::string& desc = "") {
    undo.CreateUndo(UndoKind::ChangeBytes, p, desc, 0, int64_t(bytes.size()));
    WriteBytes(bytes.data(), p, int64_t(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) SetChangeMark(p + int64_t(i), true);
  }
  void Remove(int64_t p, int64_t count) {
    TruncateChangeMarks(p);
    undo.CreateUndo(UndoKind::RemoveData, p, "", 0, count);
    RemoveRange(p, p + count);
  }
  void Insert(int64_t p, const std::vector<uint8_t>& bytes) {
    undo.CreateUndo(UndoKind::InsertBuffer, p, "", 0, int64_t(bytes.size()));
    InsertRoom(bytes.data(), int64_t(bytes.size()), p);
    TruncateChangeMarks(p);
  }
  void Replace(int64_t p, int64_t oldCount, const std::vector<uint8_t>& bytes, const std::string& desc = "") {
    undo.CreateUndo(UndoKind::Replace, p, desc, oldCount, int64_t(bytes.size()));
    RemoveRange(p, p + oldCount);
    InsertRoom(bytes.data(), int64_t(bytes.size()), p);
    TruncateChangeMarks(p);
  }
  // Records at the current end, which is also where the marks are cut and the bytes added.
  void Append(const std::vector<uint8_t>& bytes) {
    undo.CreateUndo(UndoKind::AppendBuffer, DataSize(), "", 0, int64_t(bytes.size()));
    TruncateChangeMarks(DataSize());
    InsertRoom(bytes.data(), int64_t(bytes.size()), DataSize());
  }
  // p must be inside the data, since the bytes at p and at the end are read. Each byte from p on
  // takes the low nibble of the byte before it as its high nibble, and the last low nibble spills
  // into one new byte. For the low-nibble case the byte at p keeps its old high nibble over a
  // zero.
  void InsertNibble(int64_t p, bool atHigh) {
    undo.CreateUndo(UndoKind::InsertNibble, p, "", 0, 0);
    const uint8_t high = store.Memory()[p] >> 4;
    const uint8_t lastLow = store.Memory()[DataSize() - 1] & 0x0F;
    uint8_t carry = 0;
    for (int64_t i = p; i < DataSize(); ++i) {
      const uint8_t v = store.Memory()[i];
      store.Memory()[i] = uint8_t(v >> 4 | carry << 4);
      carry = v & 0x0F;
    }
    if (!atHigh) store.Memory()[p] = uint8_t(high << 4);
    const uint8_t last = uint8_t(lastLow << 4);
    InsertRoom(&last, 1, DataSize());
    TruncateChangeMarks(p);
  }
  // The size stays the same: each byte from p on takes the next byte's high nibble, the last byte
  // ends in a zero nibble, and for the low-nibble case the byte at p keeps its high nibble.
  void DeleteNibble(int64_t p, bool atHigh) {
    undo.CreateUndo(UndoKind::DeleteNibble, p, "", 0, 0);
    const uint8_t high = store.Memory()[p] >> 4;
    uint8_t* d = store.Memory();
    for (int64_t i = p; i + 1 < DataSize(); ++i) d[i] = uint8_t(d[i] << 4 | d[i + 1] >> 4);
    d[DataSize() - 1] = uint8_t(d[DataSize() - 1] << 4);
    if (!atHigh) d[p] = uint8_t(high << 4 | (d[p] & 0x0F));
    TruncateChangeMarks(p);
  }
  // ConvertRange calls the callback to record. The record covers end - start + 1 bytes because the
  // end is inclusive, so converting 0..0 records one byte.
  void Convert(int64_t start, int64_t end, engine::TranslationKind to, engine::TranslationKind from,
               const std::string& desc = "") {
    engine::ConvertRange(store, start, end, to, from, [&] {
      undo.CreateUndo(UndoKind::Convert, start, desc, 0, end - start + 1);
    });
  }
};

}  // namespace undo_test
