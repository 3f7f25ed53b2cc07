// Save of a 1 GiB document after a one-byte edit, the way the editor saves
// (a new file beside the old one, flushed, renamed over it), against
// `cp FILE COPY && sync COPY` of the same cached file: both put 1 GiB of
// file on disk for good. The counter save/cp is the ratio the goal (at most
// 1.5) is set on, from the best run of each.
//
// The file lives in a fresh folder under $TMPDIR (or /tmp), removed at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/engine/CommandTiming.h"
#include "engine/core/Document.h"

namespace {

using bench::Best;
using bench::RunCommand;
using bench::Seconds;

constexpr int64_t kSize = int64_t{1} << 30;

// The folder with the 1 GiB file, removed at exit.
class Files {
 public:
  Files() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dv-save-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    document = (dir_ / "document.bin").string();
    copy = (dir_ / "copy.bin").string();
    std::vector<uint8_t> block(size_t{16} << 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 131 + (i >> 12));
    const int fd = ::open(document.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (int64_t done = 0; done < kSize; done += static_cast<int64_t>(block.size())) {
      if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) std::abort();
    }
    ::fsync(fd);
    ::close(fd);
  }
  ~Files() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string document, copy;

 private:
  std::filesystem::path dir_;
};

void BM_SaveAfterOneByteEditAgainstCpAndSync(benchmark::State& state) {
  static Files files;
  engine::Document doc;
  doc.SetCreateBackup(false);
  doc.LoadFromFile(files.document, nullptr);
  const engine::ProgressEvent progress = [](engine::ProgressKind, const std::string&, int, bool&) {};
  Best cp;
  Best save;
  uint8_t byte = 0;
  for (auto _ : state) {
    // Each starts with no dirty pages of the other waiting to be written back.
    ::unlink(files.copy.c_str());
    ::sync();
    const double copied = RunCommand({"cp", files.document, files.copy});
    const double synced = copied < 0 ? -1 : RunCommand({"sync", files.copy});
    if (synced < 0) state.SkipWithError("cp or sync did not run");
    cp.Add(copied + synced);
    ::unlink(files.copy.c_str());
    ::sync();
    // A new byte each time, so every save has a change to write.
    ++byte;
    doc.Write(kSize / 2 + 1, &byte, 1);
    const auto start = std::chrono::steady_clock::now();
    doc.SaveToFile(files.document, true, progress);
    state.SetIterationTime(save.Add(Seconds(start)));
  }
  struct stat st {};
  ::stat(files.document.c_str(), &st);
  if (st.st_size != kSize) state.SkipWithError("the saved file has the wrong size");
  state.counters["cp_sync_ms"] = cp.seconds * 1e3;
  state.counters["save_ms"] = save.seconds * 1e3;
  state.counters["save/cp"] = save.seconds / cp.seconds;
  state.SetBytesProcessed(state.iterations() * kSize);
}

}  // namespace

BENCHMARK(BM_SaveAfterOneByteEditAgainstCpAndSync)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_MAIN();
