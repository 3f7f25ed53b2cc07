/*
 * Tests the print preview dialog, the page-range print job and the Print command against a hex
 * grid of counting bytes and a 300 dpi A4 PDF printer. Each test fills the grid and opens a shown
 * dialog whose chooseOutput and printRange hooks are replaced, so the ranges it would print land
 * in the fixture's printed list. It then drives child widgets found by object name and checks
 * labels, enabled states and the PrintSettings kept for the grid. ModalScript collects message
 * boxes or answers modal dialogs, so a test can check whether an error was reported. Two tests
 * print for real and inspect the PDF written to the temporary directory.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "engine/widget/HexGridWidget.h"
#include "engine/widget/PagePrinter.h"
#include "shell/core/StartupFlags.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/PrintPreviewDialog.h"
#include "shell/ui/PrintProgressDialog.h"
#include "tests/common/ModalScript.h"
#include "tests/common/QtTestSupport.h"
#include "tests/common/TempDir.h"

namespace {

// A preview over a control of bytes 0, 1, 2, ... with an A4 PDF printer.
class PrintPreview : public ::testing::Test {
 protected:
  // Output goes to a PDF file in the test's temporary directory, and the page size and resolution
  // are fixed so the page geometry does not come from the printer's defaults.
  PrintPreview() {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PdfName());
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setResolution(300);
  }
  QString PdfName() const { return QString::fromStdString((dir / "out.pdf").string()); }
  void Fill(int size) {
    // The unsigned char cast wraps every 256 bytes, e.g. a fill of 300 ends with 255, 0, 1, ...,
    // 43.
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
    // A new document is made even for size 0, so each test starts from a fresh document; only the
    // append is skipped when there is nothing to add.
    grid.NewDocument("t.bin");
    if (size > 0) grid.AppendBytes(bytes.data(), size);
  }
  // A shown dialog that records what it would print instead of printing.
  std::unique_ptr<shell::PrintPreviewDialog> Open() {
    auto dialog = std::make_unique<shell::PrintPreviewDialog>(grid, printer);
    // Output choice always succeeds, and printing only records the first and last page asked for.
    dialog->chooseOutput = [](QPrinter&) { return true; };
    dialog->printRange = [this](int64_t first, int64_t last) { printed.emplace_back(first, last); };
    dialog->show();
    // Runs the events that show() posted before the test reads any widget.
    QApplication::processEvents();
    return dialog;
  }
  template <typename W>
  static W* Child(QWidget* dialog, const char* name) {
    // A missing child is reported as a non-fatal failure that carries its object name.
    W* w = dialog->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // Members initialise in declaration order, so this creates the application before the grid
  // widget below needs it.
  bool appReady = (testutil::EnsureApplication(), true);
  testutil::TempDir dir;
  engine::HexGridWidget grid;
  QPrinter printer{QPrinter::HighResolution};
  std::vector<std::pair<int64_t, int64_t>> printed;
};

// 100 bytes fit on one page, so the page spinner is disabled and the count label reads "of 1".
TEST_F(PrintPreview, OnePageDocumentDisablesThePageControls) {
  Fill(100);
  auto dialog = Open();
  EXPECT_EQ(dialog->windowTitle(), "Print");
  EXPECT_EQ(Child<QLabel>(dialog.get(), "lbPageNum")->text(), "of 1");
  EXPECT_FALSE(Child<QSpinBox>(dialog.get(), "udPage")->isEnabled());
  ASSERT_NE(dialog->Picture(), nullptr);
  // Editor defaults: colours on the control's backgrounds, bold selection.
  EXPECT_TRUE(Child<QCheckBox>(dialog.get(), "cbColors")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(dialog.get(), "cbBack")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(dialog.get(), "cbSelBold")->isChecked());
  EXPECT_EQ(Child<QLineEdit>(dialog.get(), "edMarginLeft")->text(), "20");
  // Monochrome disables the background choice.
  Child<QCheckBox>(dialog.get(), "cbColors")->click();
  EXPECT_TRUE(engine::PrintSettings::Of(grid).options.flags.monochrome);
  EXPECT_FALSE(Child<QCheckBox>(dialog.get(), "cbBack")->isEnabled());
}

TEST_F(PrintPreview, EmptyDocumentShowsABlankPageWithoutError) {
  Fill(0);
  // A script with no handlers only collects boxes; an empty list after opening shows an empty
  // document raised no error.
  testutil::ModalScript script({});
  auto dialog = Open();
  EXPECT_TRUE(script.boxes().empty());
  EXPECT_NE(dialog->Picture(), nullptr);
  EXPECT_EQ(Child<QLabel>(dialog.get(), "lbPageNum")->text(), "of 1");
}

TEST_F(PrintPreview, AJobThatCannotStartIsReported) {
  Fill(100);
  // A folder that does not exist keeps the job from starting: PrintPageRange returns false and
  // shows one box naming that path.
  printer.setOutputFileName(QStringLiteral("/nonexistent-folder/out.pdf"));
  testutil::ModalScript script({});
  EXPECT_FALSE(shell::PrintPageRange(grid, printer, 1, 1, nullptr));
  ASSERT_EQ(script.boxes().size(), 1u);
  EXPECT_TRUE(script.boxes()[0].text.contains("/nonexistent-folder/out.pdf"));
}

TEST_F(PrintPreview, MarginsThatLeaveNoLineRollBack) {
  Fill(100);
  auto dialog = Open();
  testutil::ModalScript script({});
  // A top margin of 500 leaves no line on the page, so the dialog reports it and puts back 15 in
  // both the settings and the edit box.
  Child<QLineEdit>(dialog.get(), "edMarginTop")->setText("500");
  ASSERT_EQ(script.boxes().size(), 1u);
  EXPECT_EQ(script.boxes()[0].text, "Invalid page margins.");
  EXPECT_EQ(engine::PrintSettings::Of(grid).options.marginTop, 15);
  EXPECT_EQ(Child<QLineEdit>(dialog.get(), "edMarginTop")->text(), "15");
  ASSERT_NE(dialog->Picture(), nullptr);

  // Letters keep the margin.
  Child<QLineEdit>(dialog.get(), "edMarginLeft")->setText("ab");
  EXPECT_EQ(engine::PrintSettings::Of(grid).options.marginLeft, 20);
  Child<QLineEdit>(dialog.get(), "edMarginLeft")->setText("30");
  EXPECT_EQ(engine::PrintSettings::Of(grid).options.marginLeft, 30);
  EXPECT_EQ(script.boxes().size(), 1u);
}

TEST_F(PrintPreview, MarginsThatLeaveNoWidthRollBack) {
  Fill(100);
  auto dialog = Open();
  // Each side in turn gets 209, which leaves no width; each is refused with the same message, its
  // old text comes back and the page count stays at one.
  for (const char* name : {"edMarginLeft", "edMarginRight"}) {
    // A fresh script per pass so each pass counts only its own box.
    testutil::ModalScript script({});
    auto* edit = Child<QLineEdit>(dialog.get(), name);
    const QString before = edit->text();
    edit->setText("209");
    ASSERT_EQ(script.boxes().size(), 1u) << name;
    EXPECT_EQ(script.boxes()[0].text, "Invalid page margins.");
    EXPECT_EQ(edit->text(), before);
    EXPECT_EQ(Child<QLabel>(dialog.get(), "lbPageNum")->text(), "of 1");
  }
  EXPECT_EQ(engine::PrintSettings::Of(grid).options.marginLeft, 20);
  EXPECT_EQ(engine::PrintSettings::Of(grid).options.marginRight, 25);
}

TEST_F(PrintPreview, AMarginIsTypedKeyByKeyWithoutBeingReset) {
  Fill(100);
  auto dialog = Open();
  testutil::ModalScript script({});
  auto* edit = Child<QLineEdit>(dialog.get(), "edMarginTop");
  // Typing key by key sends every partial text: the lone "-" is left as typed, and "-9" is stored
  // as -9 without a box.
  edit->selectAll();
  QTest::keyClicks(edit, "-9");
  EXPECT_EQ(edit->text(), "-9") << "the lone minus sign stayed as typed";
  EXPECT_EQ(engine::PrintSettings::Of(grid).options.marginTop, -9);
  edit->selectAll();
  QTest::keyClicks(edit, "x");
  EXPECT_EQ(edit->text(), "x");
  EXPECT_EQ(engine::PrintSettings::Of(grid).options.marginTop, -9) << "letters keep the margin";
  // Leaving the box rewrites it from the stored margin, replacing the letter that was ignored.
  emit edit->editingFinished();
  EXPECT_EQ(edit->text(), "-9") << "leaving the box shows the margin again";
  EXPECT_TRUE(script.boxes().empty());
}

TEST_F(PrintPreview, TheFontDialogStartsOnTheFontThatPrints) {
  Fill(100);
  auto dialog = Open();
  engine::PrintSettings& settings = engine::PrintSettings::Of(grid);
  const QFont printed = engine::PagePrinter(grid, printer).PrintedFont();
  QFont offered;
  // OK without a change.
  testutil::ModalScript script({[&](QWidget* modal) {
    offered = static_cast<QFontDialog*>(modal)->currentFont();
    static_cast<QDialog*>(modal)->accept();
  }});
  Child<QPushButton>(dialog.get(), "Button3")->click();
  ASSERT_TRUE(script.done());
  const QFontInfo shown(offered);
  // The offered font matches the print font's family and style, but takes its point size from the
  // size PagePrinter actually prints.
  EXPECT_EQ(shown.family(), QFontInfo(settings.PrintFont()).family());
  EXPECT_EQ(shown.styleName(), QFontInfo(settings.PrintFont()).styleName());
  EXPECT_EQ(shown.style(), QFont::StyleNormal);
  EXPECT_EQ(offered.pointSize(), printed.pointSize());
  EXPECT_GT(printed.pointSize(), 8) << "the default size fills the page's width";
  // Accepting an unchanged font leaves fit-to-width on and the printed font as it was.
  EXPECT_TRUE(settings.FitsPrintFontToWidth()) << "an unchanged font changes nothing";
  EXPECT_EQ(engine::PagePrinter(grid, printer).PrintedFont(), printed);
}

TEST_F(PrintPreview, SelectionChoiceAndBold) {
  Fill(100);
  {
    auto dialog = Open();
    EXPECT_FALSE(Child<QRadioButton>(dialog.get(), "rbPrintSelection")->isEnabled());
  }
  grid.SetSelection(3, 40);
  auto dialog = Open();
  auto* selection = Child<QRadioButton>(dialog.get(), "rbPrintSelection");
  ASSERT_TRUE(selection->isEnabled());
  // Choosing the selection sets selectionOnly and disables and unchecks bold selection.
  selection->click();
  EXPECT_TRUE(engine::PrintSettings::Of(grid).options.flags.selectionOnly);
  EXPECT_FALSE(Child<QCheckBox>(dialog.get(), "cbSelBold")->isEnabled());
  EXPECT_FALSE(Child<QCheckBox>(dialog.get(), "cbSelBold")->isChecked());
}

TEST_F(PrintPreview, PrintsAllPagesOrTheShownOneAndZooms) {
  // 64 KiB of bytes spans at least five pages, and the spinner's maximum is the page count.
  Fill(64 * 1024);
  auto dialog = Open();
  auto* page = Child<QSpinBox>(dialog.get(), "udPage");
  ASSERT_TRUE(page->isEnabled());
  const int pages = page->maximum();
  ASSERT_GE(pages, 5);
  EXPECT_EQ(Child<QLabel>(dialog.get(), "lbPageNum")->text(), QStringLiteral("of %1").arg(pages));
  // The first click prints with the default choice, recorded as pages 1 to the last; after moving
  // to page 3 and choosing the current page, the second records 3 to 3.
  Child<QPushButton>(dialog.get(), "Button1")->click();
  page->setValue(3);
  Child<QRadioButton>(dialog.get(), "rbPrintCurrentPage")->click();
  Child<QPushButton>(dialog.get(), "Button1")->click();
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0], (std::pair<int64_t, int64_t>(1, pages)));
  EXPECT_EQ(printed[1], (std::pair<int64_t, int64_t>(3, 3)));

  // At 500% zoom in a 600 by 470 dialog the page image is larger than the scroll viewport in both
  // directions.
  dialog->resize(600, 470);
  Child<QSpinBox>(dialog.get(), "udZoom")->setValue(500);
  QApplication::processEvents();
  auto* scroll = Child<QScrollArea>(dialog.get(), "sbPreview");
  const QSize image = Child<QLabel>(dialog.get(), "imgPreview")->size();
  EXPECT_GT(image.width(), scroll->viewport()->width());
  EXPECT_GT(image.height(), scroll->viewport()->height());
}

TEST_F(PrintPreview, ProgressDialogPrintsTheRangeToPdf) {
  Fill(64 * 1024);
  // Pages 2 to 4 go to the PDF, so pdfinfo must report three pages; the check is skipped where
  // pdfinfo is not installed.
  EXPECT_TRUE(shell::PrintPageRange(grid, printer, 2, 4, nullptr));
  const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  if (pdfinfo.isEmpty()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  QProcess run;
  run.start(pdfinfo, {PdfName()});
  ASSERT_TRUE(run.waitForFinished(20000));
  EXPECT_TRUE(QString::fromUtf8(run.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+3\\n")));
}

TEST_F(PrintPreview, CancelAbortsTheJob) {
  Fill(64 * 1024);
  shell::PrintProgressDialog dialog(grid, printer, 1, 50);
  // Cancel as soon as the first page is under way.
  QTimer::singleShot(
      0, &dialog, [&] { QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton*>("Button2")->click(); }); });
  // Cancelling rejects the dialog, leaves the label on its "Printing page" text and leaves no PDF
  // file.
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_TRUE(dialog.Cancelled());
  EXPECT_EQ(dialog.findChild<QLabel*>("lbPrinting")->text().left(13), "Printing page");
  EXPECT_FALSE(QFile::exists(PdfName())) << "the pages done do not pass for the printout";
}

// The Print action stays hidden until an editor is open; then it is visible, enabled and on
// Ctrl+P.
TEST(PrintCommand, OpensThePreviewOfTheActiveEditor) {
  testutil::EnsureApplication();
  testutil::TempDir dir;
  testutil::WriteFile(dir / "a.bin", std::string("alpha"));
  shell::MainWindow window(shell::StartupFlags{});
  window.show();
  QAction* print = window.Commands().print;
  EXPECT_FALSE(print->isVisible());
  window.OpenFileByName(QString::fromStdString((dir / "a.bin").string()));
  // Lets the work posted by opening the file finish before the action is checked.
  testutil::RunPostedEvents();
  ASSERT_TRUE(print->isVisible());
  EXPECT_TRUE(print->isEnabled());
  EXPECT_EQ(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  QString caption;
  QString pages;
  // The handler reads the modal preview's title and page count, then closes it with Button2.
  testutil::ModalScript script({[&](QWidget* modal) {
    caption = modal->windowTitle();
    pages = modal->findChild<QLabel*>("lbPageNum")->text();
    modal->findChild<QPushButton*>("Button2")->click();
  }});
  print->trigger();
  EXPECT_EQ(caption, "Print");
  EXPECT_EQ(pages, "of 1");
}

}  // namespace
