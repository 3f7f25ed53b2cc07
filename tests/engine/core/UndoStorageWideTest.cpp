/*
 * SparseDocument implements UndoDocument for data many gigabytes long by storing only non-zero
 * bytes in an ordered map; an absent key reads as zero. Large ranges are handed over on request
 * through KeepRange, which stores them under increasing ids, and are later put back with PutKept
 * or released with DropKept. The tests record steps with positions, counts, caret, selection and
 * bookmarks above 2^32. They read the 64-bit fields back at the record offsets and check that undo
 * and redo restore size, bytes, view and bookmarks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "engine/core/UndoStorage.h"
#include "engine/core/UndoStorageRecord.h"

using namespace engine;
using undo_record::ReadInt;
using undo_record::ReadInt64;

namespace {

// 2^30 bytes.
constexpr int64_t kGiB = int64_t{1} << 30;

// A document of many gigabytes that holds only the bytes that are not zero,
// so records of positions and counts beyond 32 bits can be made and undone.
// Large ranges are kept as the storage asks, by id, as the real store does.
class SparseDocument : public UndoDocument {
 public:
  explicit SparseDocument(int64_t size) : size_(size), undo(*this) {}

  int64_t size_;
  std::map<int64_t, uint8_t> bytes;  // absent: zero
  std::set<int64_t> marks;
  UndoViewState view;
  UndoBookmarks bookmarks{};
  UndoStorage undo;

  struct Kept {
    int64_t count = 0;
    std::map<int64_t, uint8_t> bytes;  // relative to the range start
  };
  // Ranges handed out by KeepRange, by id, until DropKept erases them.
  std::map<int64_t, Kept> kept;
  // Ids count up from 0 and are not reused.
  int64_t nextKept = 0;

  uint8_t At(int64_t pos) const {
    const auto found = bytes.find(pos);
    return found == bytes.end() ? 0 : found->second;
  }

  int64_t DataSize() const override { return size_; }
  // No limit, so no record is dropped during these tests.
  int32_t MaxUndo() const override { return 0; }
  bool ReadOnlyView() const override { return false; }
  bool NoSizeChange() const override { return false; }
  void SetModifiedFlag(bool) override {}
  void ReadBytes(int64_t pos, std::span<uint8_t> out) const override {
    for (size_t i = 0; i < out.size(); ++i) out[i] = At(pos + static_cast<int64_t>(i));
  }
  // A null source writes zeros, which in this map means erasing the keys in the range; Put
  // likewise erases zeros so the map only ever holds non-zero bytes.
  void WriteBytes(const void* src, int64_t pos, int64_t count) override {
    if (!src) {
      bytes.erase(bytes.lower_bound(pos), bytes.lower_bound(pos + count));  // zeros
      return;
    }
    for (int64_t i = 0; i < count; ++i) Put(pos + i, static_cast<const uint8_t*>(src)[i]);
  }
  // Shifts the tail up first, so the target range holds no keys before it is written.
  void InsertRoom(const void* src, int64_t count, int64_t pos) override {
    Shift(pos, count);
    size_ += count;
    WriteBytes(src, pos, count);
  }
  // Erases the removed keys before shifting the tail down, so the moved keys land on free
  // positions.
  void RemoveRange(int64_t start, int64_t endExclusive) override {
    bytes.erase(bytes.lower_bound(start), bytes.lower_bound(endExclusive));
    Shift(endExclusive, start - endExclusive);
    size_ -= endExclusive - start;
  }
  void ResizeData(int64_t size) override {
    bytes.erase(bytes.lower_bound(size), bytes.end());
    size_ = size;
  }
  // The tests here record no nibble steps, so a call fails the running test.
  void ShiftNibbles(int64_t, bool) override { FAIL() << "no nibble steps here"; }
  // Copies only the stored non-zero bytes of the range, so keeping three gigabytes costs as much
  // as the few keys inside it.
  int64_t KeepRange(int64_t pos, int64_t count) override {
    Kept k{.count = count, .bytes = {}};
    for (auto it = bytes.lower_bound(pos); it != bytes.end() && it->first < pos + count; ++it) {
      k.bytes[it->first - pos] = it->second;
    }
    kept[nextKept] = std::move(k);
    return nextKept++;
  }
  // Replaces count bytes at pos with the kept range: removes them, inserts the kept length as
  // zeros, then puts its non-zero bytes back at their offsets.
  void PutKept(int64_t id, int64_t pos, int64_t count) override {
    const Kept k = kept.at(id);
    RemoveRange(pos, pos + count);
    InsertRoom(nullptr, k.count, pos);
    for (const auto& [at, value] : k.bytes) Put(pos + at, value);
  }
  void DropKept(int64_t id) override { kept.erase(id); }
  bool ChangeMark(int64_t pos) const override { return marks.count(pos) != 0; }
  void SetChangeMark(int64_t pos, bool value) override {
    if (value) {
      marks.insert(pos);
    } else {
      marks.erase(pos);
    }
  }
  void TruncateChangeMarks(int64_t pos) override { marks.erase(marks.lower_bound(pos), marks.end()); }
  UndoViewState CaptureUndoView() const override { return view; }
  void RestoreUndoView(const UndoViewState& v) override { view = v; }
  UndoBookmarks CaptureBookmarks() const override { return bookmarks; }
  void RestoreBookmarks(const UndoBookmarks& b) override { bookmarks = b; }
  // Unset bookmarks at -1 lie below any non-negative from and so stay unset.
  void ShiftBookmarks(int64_t from, int64_t delta, int64_t sizeAfter) override {
    for (auto& b : bookmarks) {
      if (b.position < from) continue;
      b.position += delta;
      if (b.position > sizeAfter) b.position = -1;
    }
  }
  void UndoApplied() override {}
  void RedoApplied() override {}

 private:
  void Put(int64_t pos, uint8_t value) {
    if (value == 0) {
      bytes.erase(pos);
    } else {
      bytes[pos] = value;
    }
  }
  // Moves every byte at or after from by delta.
  void Shift(int64_t from, int64_t delta) {
    std::map<int64_t, uint8_t> moved;
    for (auto it = bytes.lower_bound(from); it != bytes.end();) {
      moved[it->first + delta] = it->second;
      it = bytes.erase(it);
    }
    bytes.merge(moved);
  }
};

}  // namespace

// Caret, position, counts, selection and bookmarks beyond 2^32 survive the
// record: the fields are read back at their offsets, and undo and redo put
// bytes, view and bookmarks back where they were.
TEST(UndoStorageWide, RecordsAndRestoresPositionsBeyond32Bits) {
  // A position just above 2^32, so any field cut to 32 bits would read back wrong.
  const int64_t p = (int64_t{1} << 32) + 12345;
  const int64_t removed = 3 * kGiB;
  SparseDocument doc(8 * kGiB);
  // Non-zero bytes sit at both ends of the range to be removed and just after it, showing which
  // bytes undo puts back where.
  doc.bytes = {{p, 0x11}, {p + 1, 0x22}, {p + removed - 1, 0x33}, {p + removed, 0x44}};
  // One bookmark lies after the removed range and must move with its byte; the other lies before
  // it and must stay.
  doc.bookmarks[0].position = p + removed + 10;
  doc.bookmarks[1].position = p - 1;
  doc.view = {.caretPosition = p + 1, .hasSelection = true, .selection = {p, p + 1, p + 1}};

  // A change of two bytes: an ordinary record with its bytes.
  doc.undo.CreateUndo(UndoKind::ChangeBytes, p, "", 0, 2);
  // The 24-byte selection block ends just before the record's trailing 4-byte length, so it starts
  // at length - 4 - 24.
  const uint8_t* r = doc.undo.Memory();
  EXPECT_EQ(ReadInt64(r + undo_record::kCaretOffset), p + 1);
  EXPECT_EQ(ReadInt64(r + undo_record::kPositionOffset), p);
  EXPECT_EQ(ReadInt64(r + undo_record::kCountOffset), 2);
  const int32_t length = ReadInt(r);
  EXPECT_EQ(ReadInt64(r + length - 4 - 24), p) << "selection lower bound";
  EXPECT_EQ(ReadInt64(r + length - 4 - 16), p + 1) << "selection upper bound";
  const uint8_t changed[] = {0xAA, 0xBB};
  // The change is applied only after recording, as the commands do, so the record holds 0x11 and
  // 0x22.
  doc.WriteBytes(changed, p, 2);

  // Three gigabytes removed: a record of a count beyond 32 bits, its bytes kept by id.
  doc.view = {.caretPosition = p};
  // A count of three gigabytes, larger than a 32-bit signed count can hold.
  doc.undo.CreateUndo(UndoKind::RemoveData, p, "", 0, removed);
  const uint8_t* second = doc.undo.Memory() + length;
  EXPECT_EQ(ReadInt64(second + undo_record::kCountOffset), removed);
  // The flag shows the removed bytes were handed to the document through KeepRange rather than
  // copied into the record.
  EXPECT_NE(ReadInt(second + undo_record::kFlagsOffset) & undo_record::kKeptBytes, 0);
  doc.RemoveRange(p, p + removed);
  // 8 GiB less the 3 GiB removed.
  EXPECT_EQ(doc.DataSize(), 5 * kGiB);
  EXPECT_EQ(doc.At(p), 0x44);
  // RemoveRange here does not touch bookmarks, so the move from p + removed + 10 to p + 10 was
  // made while the storage recorded.
  EXPECT_EQ(doc.bookmarks[0].position, p + 10) << "it stays on its byte";
  EXPECT_EQ(doc.bookmarks[1].position, p - 1);

  doc.undo.Undo();
  EXPECT_EQ(doc.DataSize(), 8 * kGiB);
  // The kept range was taken after the first change, so undo brings back 0xAA, not the original
  // 0x11.
  EXPECT_EQ(doc.At(p), 0xAA);
  EXPECT_EQ(doc.At(p + removed - 1), 0x33);
  EXPECT_EQ(doc.At(p + removed), 0x44);
  EXPECT_EQ(doc.bookmarks[0].position, p + removed + 10);
  EXPECT_EQ(doc.view.caretPosition, p);
  // Undoing the first record restores its two copied bytes and the caret captured with it.
  doc.undo.Undo();
  EXPECT_EQ(doc.At(p), 0x11);
  EXPECT_EQ(doc.At(p + 1), 0x22);
  EXPECT_EQ(doc.view.caretPosition, p + 1);
  EXPECT_EQ(doc.view.selection, (UndoSelection{p, p + 1, p + 1}));

  // Only the change undone last can be redone.
  doc.undo.Redo();
  EXPECT_EQ(doc.At(p), 0xAA);
  EXPECT_EQ(doc.At(p + 1), 0xBB);
}

// A selection attached to the newest record keeps 64-bit bounds.
TEST(UndoStorageWide, AttachedSelectionBeyond32Bits) {
  // A position nine times 2^32 past the start, inside data ten times 2^32 long.
  const int64_t p = (int64_t{9} << 32) + 7;
  SparseDocument doc(int64_t{10} << 32);
  doc.undo.CreateUndo(UndoKind::Replace, p, "", 5, 3);
  // Removing two bytes gives the size change of replacing five bytes with three; the new bytes
  // stay zero.
  doc.RemoveRange(p, p + 2);
  doc.undo.AttachSelection(p, 5);
  doc.undo.Undo();
  EXPECT_EQ(doc.DataSize(), int64_t{10} << 32);
  EXPECT_TRUE(doc.view.hasSelection);
  // Five old bytes at p come back as the selection from p to p + 4, with p as its first end.
  EXPECT_EQ(doc.view.selection, (UndoSelection{p, p + 4, p}));
  EXPECT_EQ(doc.view.caretPosition, p);
}
