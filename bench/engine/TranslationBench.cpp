// Range conversion between character sets over a 256 MiB document, next to a
// plain copy of the same bytes, so the ratio shows how close a conversion
// comes to one pass over memory. The undo storage's benchmarks (recording
// and undoing a 100 MiB deletion) live in UndoStorageBench.cpp of the same program.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/MemoryStream.h"
#include "engine/core/Translation.h"

namespace {

constexpr int64_t kSize = int64_t{256} << 20;

void FillPattern(uint8_t* bytes, int64_t size) {
  for (int64_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 12));
}

void BM_CopyReference256MiB(benchmark::State& state) {
  std::vector<uint8_t> source(kSize), dest(kSize);
  FillPattern(source.data(), kSize);
  for (auto _ : state) {
    std::memcpy(dest.data(), source.data(), kSize);
    benchmark::DoNotOptimize(dest.data());
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_ConvertRange256MiB(benchmark::State& state) {
  engine::MemoryStream store;
  store.SetSize(kSize);
  FillPattern(store.Memory(), kSize);
  for (auto _ : state) {
    engine::ConvertRange(store, 0, static_cast<int32_t>(kSize - 1), engine::TranslationKind::Mac, engine::TranslationKind::Ebcdic, nullptr);
    benchmark::DoNotOptimize(store.Memory());
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_AnsiToSetOem256MiB(benchmark::State& state) {
  std::vector<uint8_t> bytes(kSize);
  FillPattern(bytes.data(), kSize);
  for (auto _ : state) {
    engine::AnsiToSet(engine::TranslationKind::Oem850, bytes.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}

}  // namespace

BENCHMARK(BM_CopyReference256MiB)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ConvertRange256MiB)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_AnsiToSetOem256MiB)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
