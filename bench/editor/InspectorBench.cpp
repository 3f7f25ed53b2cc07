// The data inspector on large documents:
// - opening 512 MiB in a document window (which starts the checksums) against
//   loading the same file into the control alone, and the time until the
//   checksums have arrived;
// - an edit and its refresh while the checksums of 512 MiB are computed on the
//   worker: as quick as without them, since the window never waits for them;
// - caret moves inside a 256 MiB selection once its checksums are known:
//   each refresh should cost well under a millisecond, since nothing is hashed again;
// - the notepad taking 100,000 result lines at once (it must not take longer than a scan).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "editor/ui/DataInspector.h"
#include "editor/ui/EditorWindow.h"
#include "editor/ui/InspectorTree.h"
#include "editor/ui/Notepad.h"
#include "editor/ui/NotepadPanel.h"
#include "engine/widget/EditorHexGrid.h"

namespace {

constexpr int64_t kOpenSize = int64_t{512} << 20;
constexpr int64_t kSelectionSize = int64_t{256} << 20;

std::string BenchFile(int64_t size) {
  const std::string path = "/tmp/dv-inspector-bench-" + std::to_string(size) + ".bin";
  std::ifstream existing(path, std::ios::binary | std::ios::ate);
  if (existing && existing.tellg() == size) return path;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::vector<char> block(1 << 20);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 + 7);
  for (int64_t written = 0; written < size; written += std::ssize(block)) out.write(block.data(), std::ssize(block));
  return path;
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void WaitForHashes(editor::EditorWindow& window) {
  while (window.Inspector()->HashesPending()) QCoreApplication::processEvents();
}

void BM_LoadIntoControlOnly(benchmark::State& state) {
  const std::string path = BenchFile(kOpenSize);
  for (auto _ : state) {
    engine::EditorHexGrid hexed;
    const auto start = std::chrono::steady_clock::now();
    hexed.LoadFromFile(path);
    state.SetIterationTime(Since(start));
  }
}
BENCHMARK(BM_LoadIntoControlOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenInWindow(benchmark::State& state) {
  const std::string path = BenchFile(kOpenSize);
  double hashSeconds = 0;
  for (auto _ : state) {
    editor::EditorWindow window;
    const auto start = std::chrono::steady_clock::now();
    window.LoadDocument(QString::fromStdString(path));
    state.SetIterationTime(Since(start));
    WaitForHashes(window);
    hashSeconds += Since(start);
  }
  state.counters["until_checksums_s"] = hashSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenInWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EditWhileChecksumsRun(benchmark::State& state) {
  editor::EditorWindow window;
  window.LoadDocument(QString::fromStdString(BenchFile(kOpenSize)));
  engine::EditorHexGrid* hexed = window.Grid();
  uint8_t value = 0;
  for (auto _ : state) {
    hexed->ChangeByte(0, hexed->ReadByte(0), ++value);
    window.ShowCurrentState();
  }
  state.counters["checksums_pending"] = window.Inspector()->HashesPending() ? 1 : 0;
  WaitForHashes(window);
}
BENCHMARK(BM_EditWhileChecksumsRun)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_CaretMoveInsideLargeSelection(benchmark::State& state) {
  editor::EditorWindow window;
  window.LoadDocument(QString::fromStdString(BenchFile(kSelectionSize)));
  engine::EditorHexGrid* hexed = window.Grid();
  // The selection's checksums are computed only while their rows are open.
  window.Inspector()->Tree()->RowOf(editor::kSelectionCount)->setExpanded(true);
  hexed->SetSelection(0, kSelectionSize - 1);
  window.ShowCurrentState();
  WaitForHashes(window);
  for (auto _ : state) window.ShowCurrentState();
}
BENCHMARK(BM_CaretMoveInsideLargeSelection)->Unit(benchmark::kMicrosecond);

// The analysis commands put all lines of a scan into the notepad in one go.
void BM_NotepadTakesAHundredThousandLines(benchmark::State& state) {
  QString text;
  for (int i = 0; i < 100000; ++i)
    text += QStringLiteral("  0x%1: UNIX 32 = 13/12/2026 10:00:00\n").arg(i, 4, 16, QLatin1Char('0'));
  text.chop(1);
  for (auto _ : state) {
    editor::EditorWindow window;
    window.ToolPanel()->Editor()->appendPlainText(text);
  }
}
BENCHMARK(BM_NotepadTakesAHundredThousandLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
