// The editing commands of the control on large documents: inserting and
// deleting at the start of 256 MiB, undoing a 100 MiB deletion, nibble insert
// and delete on 256 MiB, converting 256 MiB, and Select All + Delete of
// 512 MiB with its undo. Each should cost about one pass over memory; the
// last one reports itself against a memcpy of the same document in the same
// run. Only the command is timed; undo puts the document back between
// iterations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>
#include <memory>

#include "engine/core/HexEditor.h"

namespace {

constexpr int32_t kDocumentSize = 256 << 20;
constexpr int32_t kDeleted = 100 << 20;

class BenchEditor : public engine::HexEditor {
 public:
  explicit BenchEditor(int32_t size = kDocumentSize) {
    SetMaxUndo(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    InsertRoom(bytes.data(), size, 0);
  }
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Times one command, then undoes it untimed.
template <typename Command>
void TimeAndUndo(benchmark::State& state, BenchEditor& editor, Command command) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    command();
    state.SetIterationTime(Seconds(start));
    editor.Undo();
    editor.ClearUndo();
    if (editor.DataSize() != kDocumentSize) state.SkipWithError("undo did not restore the size");
  }
}

void BM_InsertAtStart256MiB(benchmark::State& state) {
  BenchEditor editor;
  const uint8_t data[16] = {};
  TimeAndUndo(state, editor, [&] { editor.InsertBuffer(data, 16, false, "", 0); });
}

void BM_DeleteAtStart256MiB(benchmark::State& state) {
  BenchEditor editor;
  TimeAndUndo(state, editor, [&] {
    editor.SetSelection(0, 15);
    editor.DeleteSelection();
  });
}

void BM_UndoDeletion100MiB(benchmark::State& state) {
  BenchEditor editor;
  for (auto _ : state) {
    editor.SetSelection(0, kDeleted - 1);
    editor.DeleteSelection();
    const auto start = std::chrono::steady_clock::now();
    editor.Undo();
    state.SetIterationTime(Seconds(start));
    editor.ClearUndo();
    if (editor.DataSize() != kDocumentSize) state.SkipWithError("undo did not restore the size");
  }
}

void BM_InsertNibble256MiB(benchmark::State& state) {
  BenchEditor editor;
  TimeAndUndo(state, editor, [&] { editor.InsertNibble(0, true); });
}

void BM_DeleteNibble256MiB(benchmark::State& state) {
  BenchEditor editor;
  TimeAndUndo(state, editor, [&] { editor.DeleteNibble(0, true); });
}

void BM_ConvertRange256MiB(benchmark::State& state) {
  BenchEditor editor;
  TimeAndUndo(state, editor, [&] { editor.ConvertRange(0, kDocumentSize - 1, "", engine::TranslationKind::Ebcdic, engine::TranslationKind::AsIs); });
}

// Select All + Delete of a 512 MiB document, then Undo, each next to a
// memcpy of the whole document into a buffer already in memory. The counters
// delete/memcpy and undo/memcpy are the ratios the goal (at most 2) is set on.
// On the virtual machines we run on, memory the host has not backed yet (or
// took back after it was freed) costs about 2 ms per MiB on first touch,
// whatever the code does; one untimed round takes that cost, and its times
// are reported as first_delete_ms and first_undo_ms.
void BM_DeleteAllAndUndo512MiB(benchmark::State& state) {
  constexpr int32_t kSize = 512 << 20;
  BenchEditor editor(kSize);
  editor.SetMaxUndo(1048576);  // the control's default
  const std::unique_ptr<uint8_t[]> copy(new uint8_t[kSize]);
  std::memset(copy.get(), 1, kSize);

  const auto deleteAll = [&] {
    const auto start = std::chrono::steady_clock::now();
    editor.SelectAll();
    editor.DeleteSelection();
    if (editor.DataSize() != 0) state.SkipWithError("the delete left data behind");
    return Seconds(start);
  };
  const auto undo = [&] {
    const auto start = std::chrono::steady_clock::now();
    editor.Undo();
    const double seconds = Seconds(start);
    if (editor.DataSize() != kSize || editor.Bytes().ReadRange(0, kSize) != std::vector<uint8_t>(copy.get(), copy.get() + kSize)) {
      state.SkipWithError("undo did not restore the document");
    }
    editor.ClearUndo();
    return seconds;
  };
  editor.ReadBytes(copy.get(), 0, kSize);
  state.counters["first_delete_ms"] = deleteAll() * 1e3;
  state.counters["first_undo_ms"] = undo() * 1e3;

  double memcpySeconds = 0;
  double deleteSeconds = 0;
  double undoSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    editor.ReadBytes(copy.get(), 0, kSize);
    benchmark::ClobberMemory();
    memcpySeconds += Seconds(start);
    const double deleted = deleteAll();
    const double undone = undo();
    deleteSeconds += deleted;
    undoSeconds += undone;
    state.SetIterationTime(deleted + undone);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["memcpy_ms"] = memcpySeconds / n * 1e3;
  state.counters["delete_ms"] = deleteSeconds / n * 1e3;
  state.counters["undo_ms"] = undoSeconds / n * 1e3;
  state.counters["delete/memcpy"] = deleteSeconds / memcpySeconds;
  state.counters["undo/memcpy"] = undoSeconds / memcpySeconds;
}

}  // namespace

BENCHMARK(BM_DeleteAllAndUndo512MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_InsertAtStart256MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_DeleteAtStart256MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_UndoDeletion100MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_InsertNibble256MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_DeleteNibble256MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ConvertRange256MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_MAIN();
