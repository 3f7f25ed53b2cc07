// Files of any size, each measure next to its reference in the same run:
// - opening until the window takes input: a 4 GiB sparse file against a
//   1 KiB one (goal: within 1.2x), and the peak memory of the program after
//   opening 1 GiB of data against after opening 1 KiB (goal: at most 100 MiB
//   more). Each open is a process of its own: this program again, started
//   with --open, which builds the main window as datavis does, opens the
//   file, paints the first screen and ends;
// - typing a byte at offset 0 of a 4 GiB document (goal: at most 1 ms), and
//   Select All + Delete and its Undo on 4 GiB (goal: at most 10 ms each);
// - the difference count of two 3 GiB file-backed documents against
//   `cmp -l` listing to a file (goal: within 1.0x).
// Find against grep -F -c is in bench_engine_piece_table, saving against cp
// and sync in bench_engine_document_save.
//
// The files live in a fresh folder under $TMPDIR (or /tmp), removed at exit.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/engine/CommandTiming.h"
#include "editor/core/DifferenceScan.h"
#include "editor/ui/EditorWindow.h"
#include "engine/core/Document.h"
#include "engine/core/HexEditor.h"
#include "engine/widget/EditorHexGrid.h"
#include "shell/core/StartupFlags.h"
#include "shell/ui/MainWindow.h"

namespace {

using bench::Best;
using bench::Seconds;

constexpr int64_t kMiB = int64_t{1} << 20;
constexpr int64_t kGiB = int64_t{1} << 30;

// The child: the main window as datavis builds it, the file opened and the
// first screen painted. Exit status 0 when the file opened.
int OpenAndQuit(int argc, char** argv, const char* file) {
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  (void)argc;
  shell::MainWindow window(shell::DetectStartupFlags());
  window.show();
  if (!window.OpenFileByName(QString::fromLocal8Bit(file)) || window.ActiveEditor() == nullptr) return 2;
  QApplication::processEvents();
  (void)window.ActiveEditor()->Grid()->grab();
  return 0;
}

// Starts this program with --open file and waits for it; Qt's notes about
// the off-screen platform are no part of the result.
bench::CommandRun TimeOpen(const std::string& self, const std::string& file) {
  return bench::MeasureCommand({self, "--open", file});
}

uint64_t Next(uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

// size bytes of pseudo-random data, written 64 MiB at a time.
void WriteData(const std::string& name, int64_t size) {
  std::vector<uint64_t> block(static_cast<size_t>(64 * kMiB / 8));
  uint64_t rng = 0x9E3779B97F4A7C15ull;
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  for (int64_t done = 0; done < size;) {
    for (uint64_t& word : block) word = Next(rng);
    const auto n = static_cast<size_t>(std::min<int64_t>(size - done, 64 * kMiB));
    if (::write(fd, block.data(), n) != static_cast<ssize_t>(n)) break;
    done += static_cast<int64_t>(n);
  }
  ::close(fd);
}

void WriteSparse(const std::string& name, int64_t size) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const char marker[] = "start of a sparse image";
  if (::pwrite(fd, marker, sizeof marker, 0) < 0 || ::ftruncate(fd, size) != 0) std::perror("sparse file");
  ::close(fd);
}

// Keys at offset 0 in insert mode: two hex digits make one new byte.
void TypingAndDeleting(const std::string& sparse) {
  engine::HexEditor editor;
  editor.SetTextMetrics(8, 14);
  editor.SetClientSize(1000, 600);
  editor.LoadFromFile(sparse);
  editor.SetInsertMode(true);
  std::vector<double> keys;
  for (int i = 0; i < 200; ++i) {
    editor.MoveColRow(engine::kFirstHexCol, 0);
    for (const char32_t digit : {U'4', U'1'}) {
      const auto start = std::chrono::steady_clock::now();
      editor.KeyChar(digit);
      keys.push_back(Seconds(start));
    }
  }
  std::sort(keys.begin(), keys.end());
  std::printf("typing at offset 0 of %lld bytes: median %.4f ms, slowest %.4f ms (goal <= 1 ms)\n",
              static_cast<long long>(editor.DataSize()), keys[keys.size() / 2] * 1e3, keys.back() * 1e3);

  Best remove;
  Best undo;
  for (int i = 0; i < 5; ++i) {
    editor.SelectAll();
    auto start = std::chrono::steady_clock::now();
    editor.DeleteSelection();
    remove.Add(Seconds(start));
    if (editor.DataSize() != 0)
      std::printf("Select All + Delete left %lld bytes\n", static_cast<long long>(editor.DataSize()));
    start = std::chrono::steady_clock::now();
    editor.Undo();
    undo.Add(Seconds(start));
  }
  std::printf("Select All + Delete of %lld bytes: %.3f ms, its Undo %.3f ms (goal <= 10 ms each)\n",
              static_cast<long long>(editor.DataSize()), remove.seconds * 1e3, undo.seconds * 1e3);
}

void DifferenceCount(const std::filesystem::path& folder) {
  const std::string a = folder / "a.bin";
  const std::string b = folder / "b.bin";
  const int64_t size = 3 * kGiB;
  WriteData(a, size);
  std::filesystem::copy_file(a, b);
  // One byte in every MiB differs.
  const int fd = ::open(b.c_str(), O_RDWR);
  int64_t planted = 0;
  for (int64_t at = 12345; at < size; at += kMiB, ++planted) {
    char x = 0;
    if (::pread(fd, &x, 1, at) != 1) break;
    x = static_cast<char>(x ^ 0x5A);
    if (::pwrite(fd, &x, 1, at) != 1) break;
  }
  ::close(fd);
  bench::RunCommand({"cat", a, b});
  const std::string listing = folder / "cmp.txt";
  Best cmp;
  Best count;
  int64_t found = 0;
  for (int i = 0; i < 3; ++i) {
    cmp.Add(bench::RunCommand({"sh", "-c", "cmp -l \"$0\" \"$1\" > \"$2\"", a, b, listing}, 1));
    const auto start = std::chrono::steady_clock::now();
    engine::Document docA;
    engine::Document docB;
    docA.LoadFromFile(a, {});
    docB.LoadFromFile(b, {});
    found = editor::CountDifferences({&docA.Bytes(), &docB.Bytes()}, 0, size);
    count.Add(Seconds(start));
  }
  std::printf(
      "difference count of two 3 GiB files: cmp -l %.3f s, opening both and counting %.3f s "
      "(ratio %.2f, goal <= 1.0), %lld differences of %lld planted\n",
      cmp.seconds, count.seconds, count.seconds / cmp.seconds, static_cast<long long>(found),
      static_cast<long long>(planted));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--open") == 0) return OpenAndQuit(argc, argv, argv[2]);

  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/dv-any-size-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path folder = pattern;
  // The children keep their settings here and draw off screen.
  ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::string self = std::filesystem::canonical("/proc/self/exe");

  const std::string small = folder / "small.bin";
  const std::string data = folder / "data.bin";
  const std::string sparse = folder / "sparse.bin";
  WriteData(small, 1024);
  WriteData(data, kGiB);
  WriteSparse(sparse, 4 * kGiB);
  bench::RunCommand({"cat", data});

  Best openSmall;
  Best openSparse;
  Best openData;
  long peakSmall = 0;
  long peakData = 0;
  // A start takes some 60 ms, so a few milliseconds of noise weigh: the best of many.
  for (int i = 0; i < 15; ++i) {
    const bench::CommandRun s = TimeOpen(self, small);
    const bench::CommandRun g = TimeOpen(self, sparse);
    const bench::CommandRun d = TimeOpen(self, data);
    if (s.seconds < 0 || g.seconds < 0 || d.seconds < 0) {
      std::printf("an open failed\n");
      break;
    }
    openSmall.Add(s.seconds);
    openSparse.Add(g.seconds);
    openData.Add(d.seconds);
    peakSmall = peakSmall == 0 ? s.peakKiB : std::min(peakSmall, s.peakKiB);
    peakData = peakData == 0 ? d.peakKiB : std::min(peakData, d.peakKiB);
  }
  std::printf(
      "open until the window takes input: 1 KiB %.3f s, 4 GiB sparse %.3f s (ratio %.2f, goal <= 1.2), "
      "1 GiB of data %.3f s\n",
      openSmall.seconds, openSparse.seconds, openSparse.seconds / openSmall.seconds, openData.seconds);
  std::printf("peak memory after opening: 1 KiB %.1f MiB, 1 GiB %.1f MiB (%.1f MiB more, goal <= 100)\n",
              peakSmall / 1024.0, peakData / 1024.0, (peakData - peakSmall) / 1024.0);

  TypingAndDeleting(sparse);
  std::filesystem::remove(data);
  DifferenceCount(folder);
  std::filesystem::remove_all(folder);
  return 0;
}
