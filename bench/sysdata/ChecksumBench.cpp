// In-memory throughput of the checksums, with zlib's crc32 as the yardstick.
#include "sysdata/core/CRC.h"
#include "sysdata/core/MD5.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

// One shared buffer, refilled only when the requested size changes, from a linear congruential
// generator that keeps the top byte of each step. Equal sizes therefore give equal bytes across
// the benchmarks, and switching sizes regenerates the buffer.
const std::vector<uint8_t>& Data(size_t size) {
  static std::vector<uint8_t> data;
  if (data.size() != size) {
    data.resize(size);
    uint32_t x = 12345;
    for (auto& b : data) {
      x = x * 1664525u + 1013904223u;
      b = static_cast<uint8_t>(x >> 24);
    }
  }
  return data;
}

void BM_Crc32Ours(benchmark::State& state) {
  const auto& data = Data(static_cast<size_t>(state.range(0)));
  // Starts from 0xFFFFFFFF and leaves the result uninverted, while zlib below starts from 0; both
  // pass over the same bytes.
  for (auto _ : state) benchmark::DoNotOptimize(sysdata::Crc32Add(0xFFFFFFFFu, data.data(), data.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Crc32Portable(benchmark::State& state) {
  const auto& data = Data(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(sysdata::Crc32AddPortable(0xFFFFFFFFu, data.data(), data.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Crc32Zlib(benchmark::State& state) {
  const auto& data = Data(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(crc32_z(0, data.data(), data.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Md5Ours(benchmark::State& state) {
  const auto& data = Data(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    // Each iteration times a whole hash: a fresh context, the data and the finish.
    sysdata::Md5Context context;
    sysdata::Md5Start(context);
    sysdata::Md5Add(context, data.data(), data.size());
    benchmark::DoNotOptimize(sysdata::Md5Finish(context));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// A selection of a few hundred bytes, refreshed on every caret move, and a document.
BENCHMARK(BM_Crc32Ours)->Arg(256)->Arg(4096)->Arg(64 << 20);
// The sizes are 256 bytes, 4 KiB and 64 MiB, and SetBytesProcessed turns each into a throughput.
BENCHMARK(BM_Crc32Portable)->Arg(256)->Arg(4096)->Arg(64 << 20);
BENCHMARK(BM_Crc32Zlib)->Arg(256)->Arg(4096)->Arg(64 << 20);
BENCHMARK(BM_Md5Ours)->Arg(4096)->Arg(64 << 20);

}  // namespace

BENCHMARK_MAIN();
