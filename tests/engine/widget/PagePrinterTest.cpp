#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/EngineErrors.h"
#include "engine/core/PrintPageMath.h"
#include "engine/widget/HexGridWidget.h"
#include "engine/widget/PagePrinter.h"
#include "tests/common/ErrorText.h"
#include "tests/common/QtTestSupport.h"
#include "tests/common/TempDir.h"

namespace {

// A control holding bytes 0, 1, 2, ... and an A4 PDF writer at 300 dpi.
class PagePrinterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    pdf = std::make_unique<QPdfWriter>(QString::fromStdString((dir / "out.pdf").string()));
    pdf->setResolution(300);
    pdf->setPageSize(QPageSize(QPageSize::A4));
  }
  void Fill(int size) {
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
    grid.NewDocument("t.bin");
    if (size > 0) grid.AppendBytes(bytes.data(), size);
  }
  engine::PrintOptions& Options() { return engine::PrintSettings::Of(grid).options; }

  bool appReady = (testutil::EnsureApplication(), true);
  testutil::TempDir dir;
  engine::HexGridWidget grid;
  std::unique_ptr<QPdfWriter> pdf;
};

TEST_F(PagePrinterFixture, CountsPagesAndRefusesBadPageNumbers) {
  Fill(0);
  engine::PagePrinter empty(grid, *pdf);
  EXPECT_EQ(empty.PageCount(), 0);

  Fill(100);
  engine::PagePrinter printer(grid, *pdf);
  EXPECT_EQ(printer.PageCount(), 1);
  EXPECT_EQ(testutil::ErrorOf<engine::EMPDatavisor>([&] { printer.MakePageImage(2); }), "Invalid Page Index");
  EXPECT_EQ(testutil::ErrorOf<engine::EMPDatavisor>([&] { printer.MakePageImage(-1); }), "Invalid Page Index");
  QPicture sink;
  QPainter painter(&sink);
  EXPECT_EQ(testutil::ErrorOf<engine::EMPDatavisor>([&] { printer.PrintPage(painter, 0); }), "Invalid Page Index");
  painter.end();

  // The picture is as large as the printable area, in printer pixels.
  const std::unique_ptr<QPicture> page = printer.MakePageImage(1);
  EXPECT_EQ(page->boundingRect().size(), QSize(pdf->width(), pdf->height()));
}

TEST_F(PagePrinterFixture, MarginsWithoutRoomForALineFailCounting) {
  Fill(100);
  struct Case {
    int left, top, right, bottom;
  };
  // No height; no width at all (209 of A4's 210 mm); a width narrower than a line at 1 point.
  const Case cases[] = {{.left = 20, .top = 150, .right = 25, .bottom = 150},
                        {.left = 209, .top = 15, .right = 25, .bottom = 25},
                        {.left = 20, .top = 15, .right = 186, .bottom = 25}};
  for (const bool chosenFont : {false, true}) {
    if (chosenFont) engine::PrintSettings::Of(grid).SetPrintFont(QFont(QStringLiteral("DejaVu Sans Mono"), 8));
    for (const Case& c : cases) {
      Options().marginLeft = c.left, Options().marginTop = c.top;
      Options().marginRight = c.right, Options().marginBottom = c.bottom;
      engine::PagePrinter printer(grid, *pdf);
      EXPECT_EQ(testutil::ErrorOf<engine::EMPDatavisor>([&] { printer.PageCount(); }), engine::kNoRoomForLineMessage)
          << c.left << " " << c.top << " " << c.right << " " << c.bottom << (chosenFont ? " chosen font" : "");
      EXPECT_FALSE(testutil::ErrorOf([&] { printer.MakePageImage(1); }).empty());
    }
  }
}

// The right edge of the printing on page 1, drawn as the preview draws it.
int RightmostInk(engine::PagePrinter& printer) {
  const std::unique_ptr<QPicture> picture = printer.MakePageImage(1);
  QImage image(picture->boundingRect().size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.drawPicture(0, 0, *picture);
  painter.end();
  int right = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = image.width() - 1; x > right; --x) {
      if (qGray(row[x]) < 128) right = x;
    }
  }
  return right;
}

TEST_F(PagePrinterFixture, ALineFillsThePrintableWidthUntilAFontIsChosen) {
  Fill(4096);
  Options().flags.monochrome = true;
  Options().flags.useBackgroundColor = false;
  for (const int bytesPerRow : {16, 8, 32}) {
    grid.SetBytesPerRow(bytesPerRow);
    engine::PagePrinter printer(grid, *pdf);
    const engine::PixelRect rect = printer.MarginRect();
    const int right = RightmostInk(printer);
    EXPECT_LE(right, rect.right) << bytesPerRow;
    EXPECT_GT(right, rect.right - rect.Width() / 25) << bytesPerRow << " bytes per row: ends at " << right << " of "
                                                     << rect.left << ".." << rect.right;
  }
  grid.SetBytesPerRow(16);
  // A font chosen in the Font dialog prints at its own size.
  engine::PrintSettings::Of(grid).SetPrintFont(QFont(QStringLiteral("DejaVu Sans Mono"), 8));
  engine::PagePrinter printer(grid, *pdf);
  const engine::PixelRect rect = printer.MarginRect();
  EXPECT_LT(RightmostInk(printer), rect.left + rect.Width() * 3 / 4);
  EXPECT_EQ(printer.PrintedFont().pointSize(), 8);
}

TEST_F(PagePrinterFixture, FontIsSizedForThePrinterResolution) {
  Fill(64 * 1024);
  engine::PagePrinter printer(grid, *pdf);
  // An 8 pt font at 300 dpi is about 33 pixels high: an A4 page with the
  // default margins holds some 70 lines, not hundreds of tiny ones.
  const int64_t pages = printer.PageCount();
  const int64_t rows = 64 * 1024 / 16;
  EXPECT_GT(pages, rows / 100);
  EXPECT_LT(pages, rows / 40);
}

// Prints three pages of the sample file to a PDF and reads page 2 back.
TEST_F(PagePrinterFixture, SampleFilePrintsToPdf) {
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  grid.LoadFromFile(DV_SAMPLE_FILE);
  Options().pageHeader = "%f|Page %p of %P|";
  // A band of the page, so that the small sample fills three pages.
  Options().marginTop = 120;
  Options().marginBottom = 130;
  engine::PagePrinter printer(grid, *pdf);
  const int64_t pages = printer.PageCount();
  ASSERT_GE(pages, 3);
  {
    // The preview's way: the page picture scaled onto a bitmap.
    const std::unique_ptr<QPicture> picture = printer.MakePageImage(1);
    QImage image(picture->boundingRect().size() / 4, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter onImage(&image);
    onImage.scale(0.25, 0.25);
    onImage.drawPicture(0, 0, *picture);
    onImage.end();
    if (const char* keep = std::getenv("DV_PRINT_PDF_COPY")) image.save(QString::fromLocal8Bit(keep) + ".png");
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 100;
    }
    EXPECT_GT(dark, 500);
  }
  QPainter painter(pdf.get());
  for (int page = 1; page <= 3; ++page) {
    if (page > 1) pdf->newPage();
    printer.PrintPage(painter, page);
  }
  painter.end();
  // DV_PRINT_PDF_COPY keeps the document for a look at it.
  if (const char* keep = std::getenv("DV_PRINT_PDF_COPY")) {
    QFile::remove(QString::fromLocal8Bit(keep));
    QFile::copy(QString::fromStdString((dir / "out.pdf").string()), QString::fromLocal8Bit(keep));
  }

  QProcess run;
  run.start(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                        QStringLiteral("2"), QString::fromStdString((dir / "out.pdf").string()), QStringLiteral("-")});
  ASSERT_TRUE(run.waitForFinished(20000));
  const QString text = QString::fromUtf8(run.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("Page 2 of %1").arg(pages))) << text.left(400).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("sample.bin"))) << text.left(400).toStdString();

  std::ifstream in(DV_SAMPLE_FILE, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 3);
  // Line 0 is the header; line 1 the first data line of page 2.
  QString first = lines[1].trimmed();
  // The editor's colours print the offset without a colon: "0x080 0063 ...".
  const QString offsetText = first.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(':'));
  ASSERT_TRUE(offsetText.startsWith(QStringLiteral("0x"))) << first.toStdString();
  const int64_t offset = offsetText.mid(2).toLongLong(nullptr, 16);
  EXPECT_GT(offset, 0);
  EXPECT_EQ(offset % 16, 0);
  QString hex;
  for (int i = 0; i < 4; ++i) hex += QStringLiteral("%1").arg(bytes[static_cast<size_t>(offset + i)], 2, 16, QLatin1Char('0')).toUpper();
  const QString digits = first.section(QLatin1Char(' '), 1).remove(QLatin1Char(' '));
  EXPECT_TRUE(digits.contains(hex)) << first.toStdString() << " / " << hex.toStdString();
}

}  // namespace
