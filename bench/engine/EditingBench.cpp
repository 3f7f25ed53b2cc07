// The editing commands of the control on large documents: inserting and
// deleting at the start of 256 MiB, undoing a 100 MiB deletion, nibble insert
// and delete on 256 MiB, and converting 256 MiB. Each should cost about one
// pass over memory (compare BM_CopyDocumentReference). Only the command is
// timed; undo puts the document back between iterations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/core/HexEditor.h"

namespace {

constexpr int32_t kDocumentSize = 256 << 20;
constexpr int32_t kDeleted = 100 << 20;

class BenchEditor : public engine::HexEditor {
 public:
  BenchEditor() {
    SetMaxUndo(0);
    std::vector<uint8_t> bytes(kDocumentSize);
    for (int32_t i = 0; i < kDocumentSize; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7);
    AppendBytes(bytes.data(), kDocumentSize);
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

}  // namespace

BENCHMARK(BM_InsertAtStart256MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
BENCHMARK(BM_DeleteAtStart256MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
BENCHMARK(BM_UndoDeletion100MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
BENCHMARK(BM_InsertNibble256MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
BENCHMARK(BM_DeleteNibble256MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
BENCHMARK(BM_ConvertRange256MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
BENCHMARK_MAIN();
