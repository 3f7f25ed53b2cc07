// Paging through the print preview of a 10,000-page document: each step
// records the page picture at printer resolution and scales it onto the
// preview's bitmap, as the preview does. The goal is under 100 ms a page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QTemporaryDir>
#include <vector>

#include "engine/widget/HexGridWidget.h"
#include "engine/widget/PagePrinter.h"

namespace {

struct Document {
  Document() : pdf(dir.filePath(QStringLiteral("bench.pdf"))) {
    pdf.setResolution(1200);  // the printer resolution of a high-resolution PDF job
    pdf.setPageSize(QPageSize(QPageSize::A4));
    engine::PrintSettings::Of(grid).options.pageHeader = "%f|Page %p of %P|%d";
    // Rows are added until a second page starts: the lines a page holds.
    grid.NewDocument("bench.bin");
    engine::PagePrinter printer(grid, pdf);
    std::vector<unsigned char> row(16, 0x5A);
    int64_t linesPerPage = 0;
    while (grid.AppendBytes(row.data(), 16), printer.PageCount() == 1) ++linesPerPage;
    const int64_t size = 16 * linesPerPage * 10000;
    std::vector<unsigned char> all(static_cast<size_t>(size));
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<unsigned char>(i * 31 + i / 977);
    grid.NewDocument("bench.bin");
    grid.AppendBytes(all.data(), static_cast<int32_t>(all.size()));
  }
  QTemporaryDir dir;
  QPdfWriter pdf;
  engine::HexGridWidget grid;
};

Document& SharedDocument() {
  static Document doc;
  return doc;
}

void BM_PreviewPageStep(benchmark::State& state) {
  engine::PagePrinter printer(SharedDocument().grid, SharedDocument().pdf);
  const int64_t pages = printer.PageCount();
  int64_t page = 1;
  QPixmap bitmap(620, 877);
  for (auto _ : state) {
    const std::unique_ptr<QPicture> picture = printer.MakePageImage(page);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.scale(static_cast<double>(bitmap.width()) / picture->boundingRect().width(),
                  static_cast<double>(bitmap.height()) / picture->boundingRect().height());
    painter.drawPicture(0, 0, *picture);
    painter.end();
    page = page % pages + 1;
    // The step also counts the pages again, as the preview's controls do.
    benchmark::DoNotOptimize(printer.PageCount());
  }
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_PreviewPageStep)->Unit(benchmark::kMillisecond);

// The recording alone, to tell it from the scaled playback.
void BM_RecordPage(benchmark::State& state) {
  engine::PagePrinter printer(SharedDocument().grid, SharedDocument().pdf);
  int64_t page = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(printer.MakePageImage(page));
    page = page % 9000 + 1;
  }
}
BENCHMARK(BM_RecordPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
