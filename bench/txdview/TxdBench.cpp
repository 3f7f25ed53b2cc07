// Listing and bulk export of a 1,000-texture dictionary (64 x 64, half 8-bit,
// half 4-bit, filter on), in each export format, and PNG export of 500 PS2
// and 500 PC textures of the same size side by side. The reference is copying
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
#include "txdview/tools/PcSampleDictionary.h"
#include "txdview/tools/SampleDictionary.h"

namespace fs = std::filesystem;

namespace {

// The entry count that the listing and every export must reach, or the run is marked failed.
constexpr int kTextures = 1000;

struct BenchDictionary {
  // Even i gives 8-bit pictures and odd i 4-bit ones, and every i divisible by 3 gets an empty
  // mask name; the file goes into a folder named by the process id.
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
  // Removal errors land in ec instead of being thrown from the destructor.
  ~BenchDictionary() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
  std::string path;
};

// Built on first use and shared by every benchmark that calls this, so the dictionary is written
// once per process.
BenchDictionary& Dictionary() {
  static BenchDictionary d;
  return d;
}

void BM_CopyFileReference(benchmark::State& state) {
  auto& d = Dictionary();
  for (auto _ : state) {
    std::ifstream in(d.path, std::ios::binary);
    // Reads the whole file into memory before writing it out once; bytes_processed grows by the
    // file size on each iteration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    txdview::WriteFileBytes((d.folder / "out" / "copy.bin").string(), bytes);
    state.SetBytesProcessed(state.bytes_processed() + static_cast<int64_t>(bytes.size()));
  }
}

void BM_ListDictionary(benchmark::State& state) {
  auto& d = Dictionary();
  for (auto _ : state) {
    // The file is reopened and parsed on every iteration, so the listing time includes opening it.
    txdview::FileSource source(d.path);
    const auto listing = txdview::LoadDictionary(source);
    if (listing.entries.size() != kTextures) state.SkipWithError("listing incomplete");
    benchmark::DoNotOptimize(listing);
  }
  state.SetItemsProcessed(state.iterations() * kTextures);
}

// Exports into a fresh folder each time (the usual case), or over the files
// of the previous run (range 1), where every file is replaced safely.
void BM_ExportAll(benchmark::State& state) {
  auto& d = Dictionary();
  txdview::ExportSettings settings;
  // range(0) runs from 0 to 3 and is cast straight to the format, while range(1) picks the replace
  // mode.
  settings.format = static_cast<txdview::ExportFormat>(state.range(0));
  const bool replace = state.range(1) != 0;
  state.SetLabel(std::string(txdview::FormatExtension(settings.format)) + (replace ? " replacing" : " new files"));
  int run = 0;
  for (auto _ : state) {
    // Preparing the target folder stays outside the timed part.
    state.PauseTiming();
    const fs::path out = d.folder / (replace ? std::string("replace") : "run" + std::to_string(run++));
    // run has already been incremented, so this removes the folder of the iteration before. In the
    // second iteration out is run1 and run0 is removed; in the first, run-1 does not exist.
    if (!replace) fs::remove_all(d.folder / ("run" + std::to_string(run - 2)));
    fs::create_directories(out);
    settings.exportDir = out.string() + "/";
    state.ResumeTiming();

    txdview::FileSource source(d.path);
    const auto listing = txdview::LoadDictionary(source);
    // A 1 for every entry selects all of them for export.
    const std::vector<uint8_t> checked(listing.entries.size(), 1);
    txdview::CurrentTexture texture;
    // The callback answers true for every name it receives.
    const auto result = txdview::ExportTextures(source, listing.entries, checked, settings,
                                            [](const std::string&) { return true; }, texture);
    if (result.exported != kTextures) state.SkipWithError("export incomplete");
  }
  state.SetItemsProcessed(state.iterations() * kTextures);
}

// 500 textures of 64 x 64 exported to PNG: PS2 ones (range 0, 8- and 4-bit
// with the filter on, the reference) and Direct3D 9 ones of every decoded
// format in turn (range 1), so the two decoders are compared on equal sizes.
constexpr int kPlatformTextures = 500;

struct PlatformDictionaries {
  PlatformDictionaries() {
    std::vector<txdview::sample::StoredTexture> ps2;
    std::vector<txdview::sample::StoredPcTexture> pc;
    for (int i = 0; i < kPlatformTextures; ++i) {
      const auto seed = static_cast<uint32_t>(i);
      // Here odd i gives 4-bit pictures and even i 8-bit ones, with no mask names.
      ps2.push_back(txdview::sample::StoreSwizzled("tex" + std::to_string(i), "",
                                                   txdview::sample::PatternPicture(64, 64, i % 2 ? 4 : 8, seed)));
      // PC formats cycle through i % 12, so each of the 12 format values covers 41 or 42 of the
      // 500 textures.
      pc.push_back(txdview::sample::NoisePcTexture(txdview::TexturePlatform::Direct3D9, "tex" + std::to_string(i),
                                                   static_cast<txdview::PcFormat>(i % 12), 64, 64, seed));
    }
    folder = fs::temp_directory_path() / ("txdbench-platforms-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    paths[0] = (folder / "ps2.txd").string();
    paths[1] = (folder / "pc.txd").string();
    txdview::WriteFileBytes(paths[0], txdview::sample::BuildDictionary(ps2));
    txdview::WriteFileBytes(paths[1], txdview::sample::BuildPcDictionary(pc));
  }
  ~PlatformDictionaries() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
  std::string paths[2];
};

void BM_ExportPngByPlatform(benchmark::State& state) {
  // Built once, on the first call for either platform, and shared by both.
  static PlatformDictionaries d;
  const int platform = static_cast<int>(state.range(0));
  state.SetLabel(platform == 0 ? "PS2" : "PC");
  txdview::ExportSettings settings;
  settings.format = txdview::ExportFormat::Png;
  settings.exportDir = (d.folder / ("out" + std::to_string(platform))).string() + "/";
  fs::create_directories(settings.exportDir);
  for (auto _ : state) {
    txdview::FileSource source(d.paths[platform]);
    const auto listing = txdview::LoadDictionary(source);
    const std::vector<uint8_t> checked(listing.entries.size(), 1);
    txdview::CurrentTexture texture;
    const auto result = txdview::ExportTextures(source, listing.entries, checked, settings,
                                            [](const std::string&) { return true; }, texture);
    if (result.exported != kPlatformTextures) {
      // Picks the first known cause: the listing's error line; otherwise the write error when
      // nothing was skipped; otherwise the first skipped texture.
      const std::string why = !listing.error.empty() ? listing.errorLine
                              : result.skipped.empty() ? result.writeError
                                                       : txdview::SkippedLine(result.skipped[0]);
      state.SkipWithError(("export incomplete: " + why).c_str());
    }
  }
  state.SetItemsProcessed(state.iterations() * kPlatformTextures);
}

}  // namespace

BENCHMARK(BM_ExportPngByPlatform)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyFileReference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListDictionary)->Unit(benchmark::kMillisecond)->UseRealTime();
// ArgsProduct runs all 8 pairs of format 0 to 3 with new files or with replacing.
BENCHMARK(BM_ExportAll)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
