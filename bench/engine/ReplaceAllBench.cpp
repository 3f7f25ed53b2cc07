// Replace All of 100,000 matches spread over 64 MiB, with a replacement one
// byte longer than the pattern: one pass builds the new bytes, so the whole
// command should stay well under two seconds. Undo puts the document back,
// untimed, between iterations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/HexEditor.h"
#include "engine/core/SearchCommands.h"

namespace {

constexpr int32_t kDocumentSize = 64 << 20;
constexpr int32_t kMatches = 100000;

class BenchEditor : public engine::HexEditor {
 public:
  BenchEditor() {
    SetMaxUndo(0);
    std::vector<uint8_t> bytes(kDocumentSize);
    for (int32_t i = 0; i < kDocumentSize; ++i) bytes[i] = static_cast<uint8_t>('a' + i % 23);
    // "XYZW" spread evenly; the filler holds no X.
    const int32_t step = kDocumentSize / kMatches;
    for (int32_t m = 0; m < kMatches; ++m) std::memcpy(bytes.data() + int64_t{m} * step, "XYZW", 4);
    InsertRoom(bytes.data(), kDocumentSize, 0);
  }
};

void BM_ReplaceAllGrowing(benchmark::State& state) {
  BenchEditor editor;
  const engine::SearchData find{.bytes = {'X', 'Y', 'Z', 'W'}, .ignoreCase = false, .isText = true};
  const engine::SearchData with{.bytes = {'x', 'y', 'z', 'w', '!'}, .ignoreCase = false, .isText = true};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto outcome = engine::ReplaceMatches(editor, find, with, true);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (outcome.count != kMatches) state.SkipWithError("wrong number of replacements");
    editor.Undo();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kDocumentSize});
}
BENCHMARK(BM_ReplaceAllGrowing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
