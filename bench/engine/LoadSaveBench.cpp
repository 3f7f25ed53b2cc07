// Loading and saving a 256 MiB document, each next to a plain copy of the
// same file through read()/write(), so the ratio shows the cost of the
// document layer (progress, chunking, the atomic save).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/DocumentBuffer.h"

namespace {

constexpr size_t kSize = size_t{256} << 20;

const std::string& SourceFile() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "dv-bench-256m.bin").string();
    std::vector<char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131);
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (size_t done = 0; done < kSize; done += block.size()) {
      if (::write(fd, block.data(), block.size()) < 0) std::abort();
    }
    ::close(fd);
    return p;
  }();
  return path;
}

std::string TargetFile() { return (std::filesystem::temp_directory_path() / "dv-bench-out.bin").string(); }

void BM_PlainReadIntoMemory(benchmark::State& state) {
  const std::string& source = SourceFile();
  for (auto _ : state) {
    const int fd = ::open(source.c_str(), O_RDONLY);
    char* buffer = static_cast<char*>(std::malloc(kSize));
    size_t done = 0;
    while (done < kSize) {
      const ssize_t n = ::read(fd, buffer + done, kSize - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    benchmark::DoNotOptimize(buffer[kSize - 1]);
    std::free(buffer);
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_LoadFromFile(benchmark::State& state) {
  const std::string& source = SourceFile();
  for (auto _ : state) {
    engine::DocumentBuffer doc;
    doc.OnProgress = [](engine::ProgressKind, const std::string&, int, bool&) {};
    doc.LoadFromFile(source);
    benchmark::DoNotOptimize(doc.DataPointer());
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}

void PlainWrite(benchmark::State& state, bool flush) {
  std::vector<char> data(kSize, 'x');
  const std::string target = TargetFile();
  for (auto _ : state) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    size_t done = 0;
    while (done < kSize) {
      const ssize_t n = ::write(fd, data.data() + done, kSize - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    if (flush) ::fsync(fd);
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_PlainWriteFromMemory(benchmark::State& state) { PlainWrite(state, false); }

// The same plain write, flushed to disk as the document's save does.
void BM_PlainWriteFromMemoryWithFsync(benchmark::State& state) { PlainWrite(state, true); }

void BM_SaveToFile(benchmark::State& state) {
  engine::DocumentBuffer doc;
  doc.LoadFromFile(SourceFile());
  doc.SetCreateBackup(false);
  const std::string target = TargetFile();
  for (auto _ : state) doc.SaveToFile(target, false);
  state.SetBytesProcessed(state.iterations() * kSize);
}

}  // namespace

BENCHMARK(BM_PlainReadIntoMemory)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlainWriteFromMemory)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlainWriteFromMemoryWithFsync)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
