// The analysis scans against the tools people compare them with, in one run:
// - the string search over 64 MiB of mixed data (half random bytes, half
//   text) against GNU `strings -n 5` on the same cached file (goal: within 2x),
//   and the Unicode scan for reference;
// - the difference count of two 512 MiB documents against `cmp` of the same
//   two files (goal: within 2x);
// - the date-time search over 64 MiB of random bytes (goal: under a second).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "editor/core/DateTimeScan.h"
#include "editor/core/DifferenceScan.h"
#include "editor/core/StringScan.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

template <typename Work>
double Best(Work work, int runs = 3) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, Seconds(start));
  }
  return best;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
}

double BestCommand(const std::string& command) {
  return Best([&] {
    if (std::system(command.c_str()) == -1) std::perror("system");
  });
}

}  // namespace

int main() {
  std::mt19937_64 random(42);
  const std::string folder = "/tmp";

  // 64 MiB: 64 KiB stretches of random bytes and of words.
  std::vector<uint8_t> mixed(size_t{64} << 20);
  const char* words[] = {"alpha ", "beta gamma ", "delta-", "epsilon\n", "zeta:", "eta theta iota "};
  for (size_t block = 0; block < mixed.size(); block += 65536) {
    if ((block / 65536) % 2 == 0) {
      for (size_t i = block; i < block + 65536; ++i) mixed[i] = static_cast<uint8_t>(random());
    } else {
      for (size_t i = block; i < block + 65536;) {
        for (const char* c = words[random() % 6]; *c && i < block + 65536; ++c) mixed[i++] = static_cast<uint8_t>(*c);
      }
    }
  }
  const std::string mixedPath = folder + "/dv-analysis-mixed.bin";
  Write(mixedPath, mixed);
  BestCommand("cat " + mixedPath + " > /dev/null");
  const double strings = BestCommand("LC_ALL=C strings -n 5 " + mixedPath + " > /dev/null");
  std::string lines;
  const double ascii = Best([&] {
    lines.clear();
    editor::ScanAsciiStrings(engine::MemoryBytes(mixed.data(), std::ssize(mixed)), {}, lines);
  });
  const double unicode = Best([&] {
    lines.clear();
    editor::ScanUnicodeStrings(engine::MemoryBytes(mixed.data(), std::ssize(mixed)), {}, lines);
  });
  // The date-time search over 64 MiB of random bytes, dates written by a trivial formatter.
  std::vector<uint8_t> noise(size_t{64} << 20);
  for (size_t i = 0; i < noise.size(); i += 8) {
    const uint64_t v = random();
    std::copy_n(reinterpret_cast<const uint8_t*>(&v), 8, noise.data() + i);
  }
  std::vector<editor::SearchResult> results;
  const editor::InspectorLocale locale{.decimalSeparator = ".",
                                       .formatDateTime = [](const editor::DateTimeFields&, bool) { return "d"; }};
  const double dates = Best([&] {
    lines.clear();
    results.clear();
    editor::ScanDateTimes(engine::MemoryBytes(noise.data(), std::ssize(noise)), {.searched = {2026, 12, 13}, .tolerance = 3}, locale, lines,
                          results);
  });
  std::printf("string search, 64 MiB mixed: strings -n 5 %.3f s, ASCII scan %.3f s (ratio %.2f, goal <= 2), "
              "Unicode scan %.3f s\n", strings, ascii, ascii / strings, unicode);
  std::printf("date-time search, 64 MiB random: %.3f s (goal < 1 s), %zu results\n", dates, results.size());

  // Two 512 MiB documents that differ in every 4096th byte.
  std::vector<uint8_t> a(size_t{512} << 20);
  for (size_t i = 0; i < a.size(); i += 8) {
    const uint64_t v = random();
    std::copy_n(reinterpret_cast<const uint8_t*>(&v), 8, a.data() + i);
  }
  std::vector<uint8_t> b = a;
  for (size_t i = 0; i < b.size(); i += 4096) b[i] ^= 0x5A;
  const std::string aPath = folder + "/dv-analysis-a.bin";
  const std::string bPath = folder + "/dv-analysis-b.bin";
  Write(aPath, a);
  Write(bPath, b);
  BestCommand("cat " + aPath + " " + bPath + " > /dev/null");
  // cmp stops at the first difference when its output goes to /dev/null: give it a file.
  const std::string listing = folder + "/dv-analysis-cmp.txt";
  const double cmp = BestCommand("cmp -l " + aPath + " " + bPath + " > " + listing);
  std::remove(listing.c_str());
  int64_t count = 0;
  const engine::MemoryBytes bytesA(a.data(), std::ssize(a));
  const engine::MemoryBytes bytesB(b.data(), std::ssize(b));
  const double differences = Best([&] { count = editor::CountDifferences({&bytesA, &bytesB}, 0, std::ssize(a)); });
  std::printf("difference count, 2 x 512 MiB: cmp -l %.3f s, count %.3f s (ratio %.2f, goal <= 2), %lld differences\n",
              cmp, differences, differences / cmp, static_cast<long long>(count));
  std::remove(mixedPath.c_str());
  std::remove(aPath.c_str());
  std::remove(bPath.c_str());
  return 0;
}
