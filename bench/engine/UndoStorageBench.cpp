// The undo storage on a 100 MiB deletion from the start of a 256 MiB
// document: recording the step together with the deletion, and undoing it.
// Each is timed alone; the reference is one copy of the whole document.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/MemoryStream.h"
#include "engine/core/NibbleShift.h"
#include "engine/core/UndoStorage.h"

namespace {

// 256 MiB is 268,435,456 bytes, which still fits in int32_t.
constexpr int32_t kDocumentSize = 256 << 20;
// 100 MiB (104,857,600 bytes) is removed from offset 0, so 156 MiB remain until the deletion is
// undone.
constexpr int32_t kDeleted = 100 << 20;

// The least a document must do for its undo storage.
class BenchDocument : public engine::UndoDocument {
 public:
  // store is declared before undo, so it exists when undo receives the document. Every byte gets
  // the low 8 bits of i * 7; for example, i = 37 gives 259, which is stored as 3.
  BenchDocument() : undo(*this) {
    store.SetSize(kDocumentSize);
    for (int32_t i = 0; i < kDocumentSize; ++i) store.Memory()[i] = static_cast<uint8_t>(i * 7);
  }
  engine::MemoryStream store;
  engine::UndoStorage undo;

  int64_t DataSize() const override { return store.Size(); }
  int32_t MaxUndo() const override { return 0; }
  bool ReadOnlyView() const override { return false; }
  bool NoSizeChange() const override { return false; }
  void SetModifiedFlag(bool) override {}
  // Copies straight out of the stream's memory, so pos + out.size() must stay within DataSize();
  // an empty span skips memcpy.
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
  void WriteBytes(const void* src, int64_t pos, int64_t count) override { store.WriteAt(src, pos, count); }
  // Grows the stream, then moves the old tail [pos, oldSize) up by count; with a null src the gap
  // keeps whatever bytes were there. Example: 10 bytes with 3 inserted at 4 give 13 bytes, and the
  // old bytes 4..9 end up at 7..12.
  void InsertRoom(const void* src, int64_t count, int64_t pos) override {
    const int64_t oldSize = store.Size();
    store.SetSize(oldSize + count);
    store.MoveBytes(pos, pos + count, oldSize - pos);
    if (src) store.WriteAt(src, pos, count);
  }
  // The tail moves down before the size shrinks, because shrinking first would cut off the bytes
  // still to be moved. Removing [0, 100 MiB) of 256 MiB moves 156 MiB to offset 0.
  void RemoveRange(int64_t start, int64_t end) override {
    store.MoveBytes(end, start, store.Size() - end);
    store.SetSize(store.Size() - (end - start));
  }
  void ResizeData(int64_t size) override { store.SetSize(size); }
  bool ChangeMark(int64_t) const override { return false; }
  void SetChangeMark(int64_t, bool) override {}
  void TruncateChangeMarks(int64_t) override {}
  engine::UndoViewState CaptureUndoView() const override { return {}; }
  void RestoreUndoView(const engine::UndoViewState&) override {}
  engine::UndoBookmarks CaptureBookmarks() const override { return {}; }
  void RestoreBookmarks(const engine::UndoBookmarks&) override {}
  void ShiftBookmarks(int64_t, int64_t, int64_t) override {}
  void UndoApplied() override {}
  void RedoApplied() override {}

  // The step is recorded before the range is removed, while the deleted bytes can still be read
  // through ReadBytes.
  void Delete() {
    undo.CreateUndo(engine::UndoKind::RemoveData, 0, "", 0, kDeleted);
    RemoveRange(0, kDeleted);
  }
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_CopyDocumentReference(benchmark::State& state) {
  std::vector<uint8_t> source(kDocumentSize, 1), dest(kDocumentSize);
  for (auto _ : state) {
    std::memcpy(dest.data(), source.data(), kDocumentSize);
    benchmark::DoNotOptimize(dest.data());
  }
}

// Recording copies the deleted bytes into memory the history has not touched
// yet; this is what that costs on its own (allocation and first touch).
void BM_CopyIntoFreshMemoryReference(benchmark::State& state) {
  std::vector<uint8_t> source(kDeleted, 1);
  for (auto _ : state) {
    auto* dest = static_cast<uint8_t*>(std::malloc(kDeleted));
    std::memcpy(dest, source.data(), kDeleted);
    benchmark::DoNotOptimize(dest);
    std::free(dest);
  }
}

// Only Delete is timed. Undo and ClearUndo then put back 256 MiB and empty the history, so each
// iteration starts from the same document.
void BM_RecordAndDelete100MiB(benchmark::State& state) {
  BenchDocument doc;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    doc.Delete();
    state.SetIterationTime(Seconds(start));
    doc.undo.Undo();
    doc.undo.ClearUndo();
  }
}

// The deletion runs untimed and only Undo is measured; the size check shows that the full 256 MiB
// came back.
void BM_UndoDeletion100MiB(benchmark::State& state) {
  BenchDocument doc;
  for (auto _ : state) {
    doc.Delete();
    const auto start = std::chrono::steady_clock::now();
    doc.undo.Undo();
    state.SetIterationTime(Seconds(start));
    if (doc.DataSize() != kDocumentSize) state.SkipWithError("undo did not restore the size");
    doc.undo.ClearUndo();
  }
}

}  // namespace

BENCHMARK(BM_CopyDocumentReference)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CopyIntoFreshMemoryReference)->Unit(benchmark::kMillisecond)->MinTime(2);
// UseManualTime reports the SetIterationTime values instead of the time of the whole loop, and
// MinTime(2) keeps each benchmark running for at least 2 seconds.
BENCHMARK(BM_RecordAndDelete100MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
BENCHMARK(BM_UndoDeletion100MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
