// Listing and bulk export of a 1,000-texture dictionary (64 x 64, half 8-bit,
// half 4-bit, filter on), in each export format. The reference is copying
// the dictionary's bytes (read whole, written once), so the ratio shows what
// decoding and encoding cost over plain file I/O.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "txdview/core/ByteSource.h"
#include "txdview/core/ExportRun.h"
#include "txdview/core/FileOutput.h"
#include "txdview/core/TxdParser.h"
#include "txdview/tools/SampleDictionary.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTextures = 1000;

struct BenchDictionary {
  BenchDictionary() {
    std::vector<txdview::sample::StoredTexture> textures;
    for (int i = 0; i < kTextures; ++i) {
      textures.push_back(txdview::sample::StoreSwizzled(
          "tex" + std::to_string(i), i % 3 == 0 ? "" : "mask" + std::to_string(i),
          txdview::sample::PatternPicture(64, 64, i % 2 == 0 ? 8 : 4, static_cast<uint32_t>(i))));
    }
    folder = fs::temp_directory_path() / ("txdbench-" + std::to_string(::getpid()));
    fs::create_directories(folder / "out");
    path = (folder / "bench.txd").string();
    txdview::WriteFileBytes(path, txdview::sample::BuildDictionary(textures));
  }
  ~BenchDictionary() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
  std::string path;
};

BenchDictionary& Dictionary() {
  static BenchDictionary d;
  return d;
}

void BM_CopyFileReference(benchmark::State& state) {
  auto& d = Dictionary();
  for (auto _ : state) {
    std::ifstream in(d.path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    txdview::WriteFileBytes((d.folder / "out" / "copy.bin").string(), bytes);
    state.SetBytesProcessed(state.bytes_processed() + static_cast<int64_t>(bytes.size()));
  }
}

void BM_ListDictionary(benchmark::State& state) {
  auto& d = Dictionary();
  for (auto _ : state) {
    txdview::FileSource source(d.path);
    const auto listing = txdview::LoadDictionary(source);
    if (listing.Entries.size() != kTextures) state.SkipWithError("listing incomplete");
    benchmark::DoNotOptimize(listing);
  }
  state.SetItemsProcessed(state.iterations() * kTextures);
}

// Exports into a fresh folder each time (the usual case), or over the files
// of the previous run (range 1), where every file is replaced safely.
void BM_ExportAll(benchmark::State& state) {
  auto& d = Dictionary();
  txdview::ExportSettings settings;
  settings.Format = static_cast<txdview::ExportFormat>(state.range(0));
  const bool replace = state.range(1) != 0;
  state.SetLabel(std::string(txdview::FormatExtension(settings.Format)) + (replace ? " replacing" : " new files"));
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path out = d.folder / (replace ? std::string("replace") : "run" + std::to_string(run++));
    if (!replace) fs::remove_all(d.folder / ("run" + std::to_string(run - 2)));
    fs::create_directories(out);
    settings.ExportDir = out.string() + "/";
    state.ResumeTiming();

    txdview::FileSource source(d.path);
    const auto listing = txdview::LoadDictionary(source);
    const std::vector<uint8_t> checked(listing.Entries.size(), 1);
    txdview::CurrentTexture texture;
    const auto result = txdview::ExportTextures(source, listing.Entries, checked, settings,
                                            [](const std::string&) { return true; }, texture);
    if (result.Exported != kTextures) state.SkipWithError("export incomplete");
  }
  state.SetItemsProcessed(state.iterations() * kTextures);
}

}  // namespace

BENCHMARK(BM_CopyFileReference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListDictionary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportAll)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
