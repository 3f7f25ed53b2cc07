// Find over a 1 GiB document in memory: an absent 8-byte text pattern,
// exact and ignoring case (and, for reference, under EBCDIC and backward),
// next to glibc's memmem on the same bytes. bench/compare_find.sh writes the
// same bytes to a file (`bench_engine_find --write FILE`), times
// `grep -F -c` on it and prints the ratios.
//
// The document is made of 64 KiB stretches of four kinds, in a fixed
// pseudo-random order: random bytes, text lines, sparse binary records and
// a repeating byte pattern. With DV_FIND_FILE set, that file is searched instead.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/MemoryStream.h"
#include "engine/core/PatternSearch.h"
#include "engine/core/SearchPattern.h"

namespace {

// 1 GiB split into 64 KiB stretches gives 16384 stretches, and FillDocument loops over exactly
// that many, so kSize must stay a multiple of kStretch.
constexpr int64_t kSize = int64_t{1} << 30;
constexpr int64_t kStretch = int64_t{64} << 10;
constexpr std::string_view kAbsent = "Qz7#kW9p";

// Xorshift step that updates the caller's state in place and returns it; a state of zero would
// stay zero forever, so the seed must be nonzero.
uint64_t Next(uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

// Fills one stretch of kStretch bytes, choosing its kind from the shared generator, so the order
// of stretches depends only on the seed and on the calls made before.
void FillStretch(uint8_t* out, int64_t index, uint64_t& rng) {
  static constexpr std::string_view kWords[] = {"the ",  "data ", "offset ", "value ", "file ", "Header ", "table ",
                                                "and ",  "of ",   "record ", "name ",  "size ", "42 ",     "2023 ",
                                                "Error ", "ok "};
  switch (Next(rng) % 4) {
    case 0:
      // Eight random bytes per step; 64 KiB is a multiple of 8, so the last copy ends exactly at
      // the stretch's end.
      for (int64_t i = 0; i < kStretch; i += 8) {
        const uint64_t word = Next(rng);
        std::memcpy(out + i, &word, 8);
      }
      break;
    case 1: {
      int64_t i = 0;
      int64_t column = 0;
      while (i < kStretch) {
        // A newline is emitted once a line passes 70 columns, so lines run to about 70–80
        // characters; the last word is cut off at the stretch's end rather than spilling into the
        // next one.
        const std::string_view word = column > 70 ? std::string_view("\n") : kWords[Next(rng) % 16];
        column = word == "\n" ? 0 : column + static_cast<int64_t>(word.size());
        for (const char c : word) {
          if (i < kStretch) out[i++] = static_cast<uint8_t>(c);
        }
      }
      break;
    }
    case 2:
      std::memset(out, 0, kStretch);
      // One 32-byte record per step, 2048 per stretch, so record numbers run on across stretches:
      // stretch 3, offset 64 gives 3 * 2048 + 2 = 6146.
      for (int64_t i = 0; i < kStretch; i += 32) {
        const uint32_t record = static_cast<uint32_t>(index * 2048 + i / 32);
        std::memcpy(out + i, &record, 4);
        out[i + 8] = static_cast<uint8_t>(Next(rng));
      }
      break;
    default:
      // The pattern depends on the stretch index, so two stretches of this kind hold different
      // bytes.
      for (int64_t i = 0; i < kStretch; ++i) out[i] = static_cast<uint8_t>((index + i) * 131);
      break;
  }
}

void FillDocument(uint8_t* out) {
  uint64_t rng = 0x9E3779B97F4A7C15ull;
  for (int64_t s = 0; s < kSize / kStretch; ++s) FillStretch(out + s * kStretch, s, rng);
}

engine::MemoryStream& Document() {
  // Built once on first use and shared by every benchmark and by --write, so the 1 GiB is filled
  // only once per process.
  static engine::MemoryStream* doc = [] {
    auto* d = new engine::MemoryStream;
    if (const char* file = std::getenv("DV_FIND_FILE")) {
      std::FILE* f = std::fopen(file, "rb");
      if (!f) std::abort();
      std::fseek(f, 0, SEEK_END);
      // The whole file is read into memory; any short read aborts rather than searching a partial
      // document.
      d->SetSize(std::ftell(f));
      std::fseek(f, 0, SEEK_SET);
      if (std::fread(d->Memory(), 1, static_cast<size_t>(d->Size()), f) != static_cast<size_t>(d->Size())) std::abort();
      std::fclose(f);
    } else {
      d->SetSize(kSize);
      FillDocument(d->Memory());
    }
    return d;
  }();
  return *doc;
}

engine::SearchPattern Pattern(bool ignoreCase, engine::TranslationKind translation = engine::TranslationKind::AsIs,
                              std::string_view absent = kAbsent) {
  const std::vector<uint8_t> text(absent.begin(), absent.end());
  return engine::PreparePattern(text, ignoreCase, true, {.translation = translation});
}

// Each iteration scans the whole document because the pattern is absent; a hit would make the
// timing meaningless, so the run is marked as an error instead.
void RunFind(benchmark::State& state, const engine::SearchPattern& pattern, bool backward) {
  engine::MemoryStream& doc = Document();
  const engine::MemoryBytes bytes(doc.Memory(), doc.Size());
  engine::PatternSearch search(bytes);
  for (auto _ : state) {
    const engine::SearchResult r =
        backward ? search.FindBackward(pattern, 0, doc.Size() - 1) : search.Find(pattern, doc.Size() - 1, 0);
    if (r.position != -1) state.SkipWithError("the pattern is in the document");
    benchmark::DoNotOptimize(r);
  }
  // The byte count lets the library report throughput per second alongside the time.
  state.SetBytesProcessed(state.iterations() * doc.Size());
}

void BM_FindExact(benchmark::State& state) { RunFind(state, Pattern(false), false); }
void BM_FindIgnoreCase(benchmark::State& state) { RunFind(state, Pattern(true), false); }
void BM_FindIgnoreCaseEbcdic(benchmark::State& state) {
  RunFind(state, Pattern(true, engine::TranslationKind::Ebcdic), false);
}
// Letters only, several common in the text stretches: every checked position
// stands for two data bytes.
void BM_FindIgnoreCaseLetters(benchmark::State& state) {
  RunFind(state, Pattern(true, engine::TranslationKind::AsIs, "JumpyFox"), false);
}
void BM_FindBackwardExact(benchmark::State& state) { RunFind(state, Pattern(false), true); }

// With progress reports, as the editor searches.
void BM_FindExactWithProgress(benchmark::State& state) {
  engine::MemoryStream& doc = Document();
  const engine::MemoryBytes bytes(doc.Memory(), doc.Size());
  engine::PatternSearch search(bytes);
  search.SetProgress([](engine::ProgressKind, const std::string&, int, bool&) {}, "doc");
  const engine::SearchPattern pattern = Pattern(false);
  for (auto _ : state) benchmark::DoNotOptimize(search.Find(pattern, doc.Size() - 1, 0));
  state.SetBytesProcessed(state.iterations() * doc.Size());
}

void BM_MemmemReference(benchmark::State& state) {
  engine::MemoryStream& doc = Document();
  for (auto _ : state) {
    // memmem needs no preparation step, which makes it the plain reference for the prepared
    // searches above.
    benchmark::DoNotOptimize(memmem(doc.Memory(), static_cast<size_t>(doc.Size()), kAbsent.data(), kAbsent.size()));
  }
  state.SetBytesProcessed(state.iterations() * doc.Size());
}

}  // namespace

BENCHMARK(BM_FindExact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindIgnoreCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindIgnoreCaseEbcdic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindIgnoreCaseLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindBackwardExact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindExactWithProgress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemmemReference)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Writes the same bytes that would be searched, the DV_FIND_FILE contents when that variable is
  // set, and skips benchmarking; the exit status is 1 when the file cannot be opened or is written
  // short.
  if (argc == 3 && std::string_view(argv[1]) == "--write") {
    engine::MemoryStream& doc = Document();
    std::FILE* f = std::fopen(argv[2], "wb");
    const bool ok = f && std::fwrite(doc.Memory(), 1, static_cast<size_t>(doc.Size()), f) == static_cast<size_t>(doc.Size());
    if (f) std::fclose(f);
    return ok ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  // Any argument the library did not consume ends the run with status 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
