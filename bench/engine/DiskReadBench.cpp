// A disk opened as a document, against reading the device with dd in the
// same run: Find of an absent pattern over all of it, and paging through it
// a screen at a time as scrolling does (goal: both at the device's read
// speed). The disk is a loop device over a 1 GiB image in $TMPDIR (or
// /tmp); needs root and losetup, and says so otherwise.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/engine/CommandTiming.h"
#include "engine/core/Document.h"
#include "engine/core/PatternSearch.h"
#include "engine/core/SearchPattern.h"

namespace {

using bench::Best;
using bench::Seconds;

constexpr int64_t kSize = int64_t{1} << 30;

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  ::pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

}  // namespace

int main() {
  if (::geteuid() != 0) {
    std::printf("needs root for a loop device\n");
    return 0;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/dv-disk-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) return 1;
  const std::string image = folder + "/disk.img";
  {
    std::vector<uint64_t> block(size_t{8} << 20);
    uint64_t x = 0x9E3779B97F4A7C15ull;
    FILE* out = std::fopen(image.c_str(), "wb");
    for (int64_t done = 0; done < kSize; done += 64 << 20) {
      for (uint64_t& word : block) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        word = x;
      }
      std::fwrite(block.data(), 8, block.size(), out);
    }
    std::fclose(out);
  }
  const std::string node = Output("losetup --find --show '" + image + "' 2>/dev/null");
  if (node.empty()) {
    std::printf("no loop device could be set up\n");
    std::filesystem::remove_all(folder);
    return 0;
  }
  bench::RunCommand({"dd", "if=" + node, "of=/dev/null", "bs=4M", "status=none"});
  Best dd;
  Best find;
  Best paging;
  for (int i = 0; i < 3; ++i) {
    dd.Add(bench::RunCommand({"dd", "if=" + node, "of=/dev/null", "bs=4M", "status=none"}));
    engine::Document document;
    document.LoadFromFile(node, {});
    const std::vector<uint8_t> absent = {'Q', 'z', '7', '#', 'k', 'W', '9', 'p'};
    const engine::SearchPattern pattern = engine::PreparePattern(absent, false, false, {});
    auto start = std::chrono::steady_clock::now();
    const engine::SearchResult found = engine::PatternSearch(document.Bytes()).Find(pattern, document.Size() - 1, 0);
    find.Add(Seconds(start));
    if (found.position >= 0) std::printf("found at %lld\n", static_cast<long long>(found.position));
    // A screen of 40 rows of 16 bytes at a time, down 256 MiB.
    std::vector<uint8_t> screen(640);
    start = std::chrono::steady_clock::now();
    for (int64_t at = 0; at + 640 <= (int64_t{256} << 20); at += 640) document.Read(at, screen);
    paging.Add(Seconds(start) * 4);
  }
  const double gib = static_cast<double>(kSize) / (1 << 30);
  std::printf(
      "disk of 1 GiB: dd bs=4M %.3f s (%.2f GiB/s); Find absent %.3f s (ratio %.2f); paging a screen at a "
      "time %.3f s per GiB (ratio %.2f); goal: ratios near 1\n",
      dd.seconds, gib / dd.seconds, find.seconds, find.seconds / dd.seconds, paging.seconds,
      paging.seconds / dd.seconds);
  Output("losetup --detach " + node);
  std::filesystem::remove_all(folder);
  return 0;
}
