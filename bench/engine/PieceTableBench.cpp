// The piece table over files of several GiB: opening, an edit at the front,
// removing everything and restoring it, the chunk walk and Find over the
// whole document, and saving with WritePieces. Walk, find and save run next
// to a reference on the same cached file in the same benchmark (a plain read
// loop, `grep -F -c`, `cp`), and report the ratio of the best runs of each
// as a counter.
//
// The files live in a fresh folder under $TMPDIR (or /tmp), removed at exit:
// a sparse 4 GiB image, a 4 GiB file of mixed text and binary data, and a
// 1 GiB file of the same kind. Making them takes some seconds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/engine/CommandTiming.h"
#include "engine/core/PatternSearch.h"
#include "engine/core/PieceTable.h"
#include "engine/core/SearchPattern.h"
#include "engine/core/WritePieces.h"

namespace {

using bench::Best;
using bench::RunCommand;
using bench::Seconds;

constexpr int64_t kBig = int64_t{4} << 30;
constexpr int64_t kSave = int64_t{1} << 30;
constexpr std::string_view kAbsent = "Qz7#kW9p";

uint64_t Next(uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

// 64 MiB of 64 KiB stretches, each random bytes, text lines, sparse binary
// records or a repeating pattern.
std::vector<uint8_t> MixedBlock() {
  static constexpr std::string_view kWords[] = {"the ",   "data ", "offset ", "value ",  "file ", "Header ",
                                                "table ", "and ",  "of ",     "record ", "size ", "42 "};
  constexpr size_t kStretch = size_t{64} << 10;
  std::vector<uint8_t> block(size_t{64} << 20);
  uint64_t rng = 0x9E3779B97F4A7C15ull;
  for (size_t s = 0; s < block.size(); s += kStretch) {
    uint8_t* out = block.data() + s;
    switch (Next(rng) % 4) {
      case 0:
        for (size_t i = 0; i < kStretch; i += 8) {
          const uint64_t word = Next(rng);
          std::memcpy(out + i, &word, 8);
        }
        break;
      case 1:
        for (size_t i = 0, column = 0; i < kStretch;) {
          const std::string_view word = column > 70 ? std::string_view("\n") : kWords[Next(rng) % 12];
          column = word == "\n" ? 0 : column + word.size();
          for (const char c : word) {
            if (i < kStretch) out[i++] = static_cast<uint8_t>(c);
          }
        }
        break;
      case 2:
        std::memset(out, 0, kStretch);
        for (size_t i = 0; i < kStretch; i += 32) {
          const auto record = static_cast<uint32_t>(s + i);
          std::memcpy(out + i, &record, 4);
          out[i + 8] = static_cast<uint8_t>(Next(rng));
        }
        break;
      default:
        for (size_t i = 0; i < kStretch; ++i) out[i] = static_cast<uint8_t>((s + i) * 131);
        break;
    }
  }
  return block;
}

// The folder of the benchmark's files, removed at exit.
class Files {
 public:
  Files() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dv-piece-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    sparse = (dir_ / "sparse.img").string();
    dense = (dir_ / "dense.bin").string();
    save = (dir_ / "save.bin").string();
    out = (dir_ / "out.bin").string();
    reference = (dir_ / "reference.bin").string();

    int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::ftruncate(fd, kBig) != 0 || ::pwrite(fd, "data", 4, kBig / 2) != 4) std::abort();
    ::close(fd);
    const std::vector<uint8_t> block = MixedBlock();
    for (const auto& [path, size] : {std::pair{dense, kBig}, std::pair{save, kSave}}) {
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      for (int64_t done = 0; done < size; done += static_cast<int64_t>(block.size())) {
        if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) std::abort();
      }
      ::close(fd);
    }
  }
  ~Files() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string sparse, dense, save, out, reference;

 private:
  std::filesystem::path dir_;
};

Files& TheFiles() {
  static Files files;
  return files;
}

void BM_OpenSparse4GiB(benchmark::State& state) {
  const std::string& path = TheFiles().sparse;
  for (auto _ : state) benchmark::DoNotOptimize(engine::PieceTable::OpenFile(path).Size());
}

// Typing at offset 0 of a 4 GiB document: every iteration inserts one more
// byte there, so the pieces grow with the iterations.
void BM_InsertByteAtFront(benchmark::State& state) {
  engine::PieceTable table = engine::PieceTable::OpenFile(TheFiles().sparse);
  const uint8_t byte = 'x';
  for (auto _ : state) table.Insert(0, &byte, 1);
  state.counters["pieces"] = static_cast<double>(table.PieceCount());
}

// A 4 GiB document cut into some 20000 pieces by edits spread over it.
engine::PieceTable Fragmented() {
  engine::PieceTable table = engine::PieceTable::OpenFile(TheFiles().sparse);
  uint64_t rng = 12345;
  for (int i = 0; i < 10000; ++i) {
    const uint8_t byte = static_cast<uint8_t>(Next(rng));
    table.Insert(static_cast<int64_t>(Next(rng) % static_cast<uint64_t>(table.Size())), &byte, 1);
  }
  return table;
}

void BM_RemoveAllOfFragmented(benchmark::State& state) {
  engine::PieceTable table = Fragmented();
  const engine::PieceSnapshot before = table.Snapshot();
  for (auto _ : state) {
    table.Remove(0, table.Size());
    state.PauseTiming();
    table.Restore(before);
    state.ResumeTiming();
  }
}

void BM_RestoreFragmented(benchmark::State& state) {
  engine::PieceTable table = Fragmented();
  const engine::PieceSnapshot before = table.Snapshot();
  for (auto _ : state) {
    state.PauseTiming();
    table.Remove(0, table.Size());
    state.ResumeTiming();
    table.Restore(before);
  }
}

// Removing a middle stretch of the fragmented document and putting its pieces
// back, as undo of a large deletion will.
void BM_RemoveAndPutBackMiddle(benchmark::State& state) {
  engine::PieceTable table = Fragmented();
  const int64_t from = table.Size() / 4;
  const int64_t count = table.Size() / 2;
  for (auto _ : state) {
    const engine::PieceSnapshot removed = table.Slice(from, count);
    table.Remove(from, count);
    table.InsertPieces(from, removed);
  }
  state.counters["pieces"] = static_cast<double>(table.PieceCount());
}

// Reads path through read() into a 1 MiB buffer, touching each block.
double ReadLoop(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::vector<uint8_t> buffer(size_t{1} << 20);
  uint64_t sum = 0;
  for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) sum += buffer[static_cast<size_t>(n) - 1];
  ::close(fd);
  benchmark::DoNotOptimize(sum);
  return Seconds(start);
}

// The chunk walk over a whole edited 4 GiB file against a read loop over it.
void WalkAgainstReadLoop(benchmark::State& state, const std::string& path) {
  engine::PieceTable table = engine::PieceTable::OpenFile(path);
  table.Insert(1, "ab", 2);  // the file pieces no longer start on page boundaries
  table.Insert(kBig / 3, "cd", 2);
  const engine::PieceSnapshot snapshot = table.Snapshot();
  Best read;
  Best walk;
  for (auto _ : state) {
    read.Add(ReadLoop(path));
    const auto start = std::chrono::steady_clock::now();
    uint64_t sum = 0;
    snapshot.ForEachChunk(0, snapshot.Size(), [&](const uint8_t* data, size_t size) {
      sum += data[size - 1];
      return true;
    });
    benchmark::DoNotOptimize(sum);
    state.SetIterationTime(walk.Add(Seconds(start)));
  }
  state.counters["read_GBps"] = static_cast<double>(kBig) / read.seconds / 1e9;
  state.counters["walk_GBps"] = static_cast<double>(kBig) / walk.seconds / 1e9;
  state.counters["walk/read"] = walk.seconds / read.seconds;
  state.SetBytesProcessed(state.iterations() * snapshot.Size());
}

void BM_WalkDense4GiB(benchmark::State& state) { WalkAgainstReadLoop(state, TheFiles().dense); }
void BM_WalkSparse4GiB(benchmark::State& state) { WalkAgainstReadLoop(state, TheFiles().sparse); }

// Find of an absent pattern over the edited 4 GiB file against grep -F -c on
// the same file; the goal is find/grep at most 1.
void BM_FindAgainstGrep(benchmark::State& state) {
  const std::string& path = TheFiles().dense;
  engine::PieceTable table = engine::PieceTable::OpenFile(path);
  table.Insert(1, "ab", 2);
  table.Insert(kBig / 3, "cd", 2);
  const engine::PieceSnapshot snapshot = table.Snapshot();
  engine::PatternSearch search(snapshot);
  search.SetProgress([](engine::ProgressKind, const std::string&, int, bool&) {}, "doc");
  const engine::SearchPattern pattern =
      engine::PreparePattern(std::vector<uint8_t>(kAbsent.begin(), kAbsent.end()), false, true, {});
  Best grep;
  Best find;
  for (auto _ : state) {
    if (grep.Add(RunCommand({"grep", "-F", "-c", "--", std::string(kAbsent), path}, 1)) < 0)
      state.SkipWithError("no grep");
    const auto start = std::chrono::steady_clock::now();
    const engine::SearchResult found = search.Find(pattern, snapshot.Size() - 1, 0);
    state.SetIterationTime(find.Add(Seconds(start)));
    if (found.position != -1) state.SkipWithError("the pattern is in the document");
  }
  state.counters["grep_ms"] = grep.seconds * 1e3;
  state.counters["find_ms"] = find.seconds * 1e3;
  state.counters["find/grep"] = find.seconds / grep.seconds;
  state.SetBytesProcessed(state.iterations() * snapshot.Size());
}

// Saving a 1 GiB file with one byte changed into another file, against cp of
// the same file; with range(0) set, the sparse 4 GiB image is saved instead.
void BM_WritePiecesAgainstCp(benchmark::State& state) {
  const Files& files = TheFiles();
  const std::string& source = state.range(0) ? files.sparse : files.save;
  engine::PieceTable table = engine::PieceTable::OpenFile(source);
  table.Overwrite(table.Size() / 2 + 1, "x", 1);
  const engine::PieceSnapshot snapshot = table.Snapshot();
  Best cp;
  Best save;
  for (auto _ : state) {
    // Each starts with no dirty pages of the other waiting to be written back.
    ::unlink(files.reference.c_str());
    ::sync();
    if (cp.Add(RunCommand({"cp", source, files.reference})) < 0) state.SkipWithError("cp did not run");
    ::unlink(files.out.c_str());
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(files.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    engine::WritePieces(snapshot, 0, snapshot.Size(), fd, 0, "out",
                        [](engine::ProgressKind, const std::string&, int, bool&) {});
    ::close(fd);
    state.SetIterationTime(save.Add(Seconds(start)));
  }
  struct stat st {};
  ::stat(files.out.c_str(), &st);
  state.counters["cp_ms"] = cp.seconds * 1e3;
  state.counters["save_ms"] = save.seconds * 1e3;
  state.counters["save/cp"] = save.seconds / cp.seconds;
  state.counters["out_MiB_on_disk"] = static_cast<double>(st.st_blocks) * 512 / (1 << 20);
  state.SetBytesProcessed(state.iterations() * snapshot.Size());
  ::unlink(files.out.c_str());
  ::unlink(files.reference.c_str());
}

}  // namespace

BENCHMARK(BM_OpenSparse4GiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertByteAtFront)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveAllOfFragmented)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestoreFragmented)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveAndPutBackMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkDense4GiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_WalkSparse4GiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_FindAgainstGrep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_WritePiecesAgainstCp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_MAIN();
