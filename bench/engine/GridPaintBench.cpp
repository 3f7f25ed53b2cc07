// Painting the hex grid: a maximised view of a 1 GiB document at 64 bytes per
// row with the ruler and a selection, drawn into an image; once as a full
// repaint and once scrolling page by page. Time per iteration is one frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <vector>

#include "engine/widget/EditorHexGrid.h"

using engine::EditorHexGrid;
using engine::HexGridWidget;

namespace {

constexpr int32_t kSize = 1 << 30;
constexpr QSize kView(1900, 1000);

EditorHexGrid& Control() {
  static EditorHexGrid* hexed = [] {
    auto* h = new EditorHexGrid;
    std::vector<uint8_t> data(kSize);
    for (int32_t i = 0; i < kSize; ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 8));
    h->InsertRoom(data.data(), kSize, 0);
    h->SetShowRuler(true);
    h->SetBytesPerRow(64);
    h->resize(kView);
    h->show();
    h->SetFocused(true);
    QApplication::processEvents();
    h->SetSelStart(kSize / 2);
    h->SetSelEnd(kSize / 2 + 5000);
    return h;
  }();
  return *hexed;
}

void Paint(EditorHexGrid& hexed, QImage& image) {
  QPainter painter(&image);
  hexed.PaintGrid(painter, image.rect(), true);
}

void BM_PaintFullView(benchmark::State& state) {
  EditorHexGrid& hexed = Control();
  hexed.SetTopRow(2 + kSize / 2 / 64 - 10);
  QImage image(hexed.viewport()->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    Paint(hexed, image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["cells"] = static_cast<double>(hexed.VisibleRowCount()) * hexed.ColCount();
}
BENCHMARK(BM_PaintFullView)->Unit(benchmark::kMillisecond);

void BM_ScrollPageByPage(benchmark::State& state) {
  EditorHexGrid& hexed = Control();
  hexed.SetTopRow(2);
  QImage image(hexed.viewport()->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    const int64_t next = hexed.TopRow() + hexed.VisibleRowCount();
    hexed.SetTopRow(next > hexed.Viewport().MaxTopRow() ? 2 : next);
    Paint(hexed, image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_ScrollPageByPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
