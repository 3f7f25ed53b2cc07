/*
 * Drives the whole viewer window and the mass-export dialog through Qt, checking captions, list
 * lines, status texts, shown pixels, zoom, scrolling and the files written. Each test writes small
 * texture dictionaries into a fresh temporary folder in SetUp and opens them by path. Modal
 * windows block inside exec, so helpers arm a polling timer before the triggering call:
 * OnNextModal hands the next modal widget to a handler, AnswerNextBox answers a message box and
 * records its title and text, and MessageBoxWatch closes and collects every box while it exists.
 * The QApplication is created once per process and kept.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <sys/stat.h>
#include <filesystem>
#include <functional>

#include "tests/common/TempDir.h"
#include "tests/txdview/PcReference.h"
#include "tests/txdview/TxdFixtures.h"
#include "txdview/core/ColourRules.h"
#include "txdview/tools/PcSampleDictionary.h"
#include "txdview/ui/ExportDialog.h"
#include "txdview/ui/ImageView.h"
#include "txdview/ui/ViewerWindow.h"

using namespace txdview;
using txdtest::Flat;
namespace fs = std::filesystem;

// fontconfig keeps a cache for the life of the process; that is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// Creates the single QApplication on first use; later calls find the static already set and do
// nothing.
void EnsureApp() {
  // Qt keeps references to argc and argv for the application's whole life, so they are statics
  // rather than locals.
  static int argc = 1;
  static char name[] = "texpeek-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing it down after Qt's own statics crashes at exit.
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

// Runs handler on the next modal window that opens (message box or dialog).
void OnNextModal(std::function<void(QWidget*)> handler) {
  // Parented to qApp, so a timer that never finds a modal window is still owned and freed with the
  // application.
  auto* timer = new QTimer(qApp);
  // Polling is needed because the modal window runs its own event loop; this timer keeps firing
  // inside that loop while the triggering call is still blocked.
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, handler] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    // The timer is stopped before the handler runs so the handler runs once, even if it opens
    // another modal window itself. deleteLater is used because deleting the timer inside its own
    // timeout slot is not allowed.
    timer->stop();
    timer->deleteLater();
    handler(modal);
  });
  timer->start();
}

// Answers the next message box with button and returns its text here.
void AnswerNextBox(QString* text, QMessageBox::StandardButton button = QMessageBox::Ok) {
  // Must be armed before the call that opens the box, since that call does not return until the
  // box is answered. The text is recorded as "title|text", which is the form every expected
  // message below uses.
  OnNextModal([text, button](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    // A failed ASSERT here only leaves the lambda; the box then stays open. It fails when the
    // active modal window is not a message box, for example a file dialog that opened first.
    ASSERT_NE(box, nullptr);
    if (text) *text = box->windowTitle() + "|" + box->text();
    QAbstractButton* answer = box->button(button);
    ASSERT_NE(answer, nullptr);
    answer->click();
  });
}

// Closes every message box that opens while it lives, keeping their texts.
class MessageBoxWatch {
 public:
  // Every 5 ms any open message box has its text appended to texts and is closed with done(0). The
  // timer is a member, so polling stops when the watch is destroyed.
  MessageBoxWatch() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->text();
        box->done(0);
      }
    });
    timer_.start();
  }
  QStringList texts;

 private:
  QTimer timer_;
};

// SetUp writes a.txd with two 8-bit textures, "first" with the mask name "firstm" and "second"
// with none, and b.txd with a single texture "other".
struct ViewerFixture : ::testing::Test {
  void SetUp() override {
    EnsureApp();
    testutil::WriteFile(temp / "a.txd", sample::BuildDictionary({Flat("first", "firstm"), Flat("second", "")}));
    testutil::WriteFile(temp / "b.txd", sample::BuildDictionary({Flat("other", "")}));
  }
  // Turns bare file names into paths inside the temporary folder, in the given order, ready to
  // pass to ViewerWindow as if from the command line.
  std::vector<std::string> Args(std::initializer_list<std::string> names) {
    std::vector<std::string> args;
    for (const auto& n : names) args.push_back((temp / n).string());
    return args;
  }
  // Runs the mass export of every texture into out, without a subfolder.
  static void ExportAllTo(ViewerWindow& window, const std::string& out) {
    // The destination is created first so the dialog does not stop to ask whether a missing folder
    // should be made. MassExportDialogChecksItsDestination shows that question for a path that
    // does not exist.
    OnNextModal([&](QWidget* w) {
      auto* dialog = qobject_cast<ExportDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      dialog->DestinationEdit()->setText(QString::fromStdString(out));
      dialog->SubDirBox()->setChecked(false);
      fs::create_directories(out);
      dialog->ExportButton()->click();
    });
    // trigger() blocks until the dialog closes, so the export has finished and the status text is
    // final by the time this returns.
    window.Actions().exportTextures->trigger();
  }
  testutil::TempDir temp;
};

}  // namespace

TEST_F(ViewerFixture, StartUpOpensTheFirstExistingFileAndShowsTextureOne) {
  // missing.txd is skipped, so a.txd is opened and b.txd is not.
  ViewerWindow window(Args({"missing.txd", "a.txd", "b.txd"}));
  EXPECT_TRUE(window.CurrentFile().ends_with("/a.txd"));
  EXPECT_EQ(window.windowTitle(), "Texpeek 1.2 - a.txd - 2 texture(s)");
  ASSERT_EQ(window.TextureList()->count(), 2);
  // A list line holds the 1-based number, the name, " / " with the mask name when there is one,
  // then the size and the depth.
  EXPECT_EQ(window.TextureList()->item(0)->text(), "1. first / firstm  |  16 x 8 (8bit)");
  EXPECT_EQ(window.TextureList()->currentRow(), 0);
  EXPECT_TRUE(window.StatusText().startsWith("Texture 1 loaded within ")) << window.StatusText().toStdString();
  EXPECT_TRUE(window.StatusText().contains(" seconds. Palette offset: ")) << window.StatusText().toStdString();
  EXPECT_EQ(window.Picture()->Image().size(), QSize(16, 8));
  EXPECT_FALSE(window.PaletteStrip()->pixmap().isNull());
  EXPECT_TRUE(window.Actions().filter->isChecked());
  EXPECT_TRUE(window.Actions().brightenAlphas->isChecked());
  EXPECT_TRUE(window.Actions().showPalette->isChecked());
  EXPECT_FALSE(window.Actions().stretch->isChecked());
  EXPECT_FALSE(window.AlphaViewBox()->isChecked());
}

TEST_F(ViewerFixture, WithoutAFileTheCaptionIsPlain) {
  ViewerWindow window(Args({"missing.txd"}));
  EXPECT_EQ(window.windowTitle(), "Texpeek 1.2");
  EXPECT_EQ(window.StatusText(), "Texpeek started and ready...");
}

TEST_F(ViewerFixture, AlphaViewShowsGreyAndThePaletteCanBeHidden) {
  ViewerWindow window(Args({"a.txd"}));
  // In alpha view every palette entry must be grey, with red, green and blue equal.
  window.AlphaViewBox()->click();
  const QImage shown = window.Picture()->Image();
  for (const QRgb c : shown.colorTable()) ASSERT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
  const QImage strip = window.PaletteStrip()->pixmap().toImage();
  EXPECT_EQ(strip.size(), QSize(256, 10));

  window.Actions().showPalette->trigger();
  EXPECT_TRUE(window.PalettePanel()->isHidden());
  // Reload shows the texture again; while the palette panel is hidden, no strip pixmap is drawn.
  window.Actions().reload->trigger();
  EXPECT_TRUE(window.PaletteStrip()->pixmap().isNull());  // left empty while hidden
}

TEST_F(ViewerFixture, UnsupportedDepthLeavesTheViewEmpty) {
  testutil::WriteFile(temp / "c.txd",
                      sample::BuildDictionary({Flat("ok", ""), txdtest::Raw("deep", "", 4, 4, 16, {}, {})}));
  ViewerWindow window(Args({"c.txd"}));
  QString message;
  // Armed before the row changes, because selecting the row shows the depth message box
  // synchronously.
  AnswerNextBox(&message);
  window.TextureList()->setCurrentRow(1);
  EXPECT_EQ(message, "Texpeek|Unknown palette size detected!!! (16)");
  EXPECT_TRUE(window.Picture()->Image().isNull());
  EXPECT_FALSE(window.AlphaViewBox()->isEnabled());
  EXPECT_EQ(window.StatusText(), "");
}

TEST_F(ViewerFixture, ListingErrorsAndEmptyDictionaries) {
  auto broken = sample::BuildDictionary({Flat("a", ""), Flat("b", "")});
  // Cutting 40 bytes leaves both records listed, but the error box appears and no row is selected.
  broken.resize(broken.size() - 40);  // into the last raster chunk
  testutil::WriteFile(temp / "broken.txd", broken);
  QString message;
  // Armed before the window is built, because the constructor opens the file and reports the error
  // itself.
  AnswerNextBox(&message);
  ViewerWindow window(Args({"broken.txd"}));
  EXPECT_TRUE(message.contains("Can't jump to position")) << message.toStdString();
  EXPECT_EQ(window.StatusText(), "ERROR!");
  EXPECT_EQ(window.TextureList()->count(), 2);
  EXPECT_EQ(window.TextureList()->currentRow(), -1);

  testutil::WriteFile(temp / "empty.txd", sample::BuildDictionary({}));
  // A dictionary of zero textures still gets a count in its caption and a status line of its own.
  ViewerWindow empty(Args({"empty.txd"}));
  EXPECT_EQ(empty.windowTitle(), "Texpeek 1.2 - empty.txd - 0 texture(s)");
  EXPECT_EQ(empty.StatusText(), "empty.txd is empty!");
}

TEST_F(ViewerFixture, MassExportDialogChecksItsDestination) {
  EnsureApp();
  // The proposed destination is the dictionary's folder. The sub folder is named after the file
  // with only its last extension removed, so a.b.txd proposes "/a.b/".
  ExportDialog dialog({"1. a", "2. b"}, (temp / "a.b.txd").string(), nullptr);
  EXPECT_EQ(dialog.SubDirBox()->text(), "Create sub directory \"/a.b/\"");
  EXPECT_EQ(dialog.DestinationEdit()->text().toStdString(), temp.path().string());
  // Invert turns the initial all-checked state into none checked, and Check all restores both.
  dialog.InvertButton()->click();
  EXPECT_EQ(dialog.CheckedFlags(), (std::vector<uint8_t>{0, 0}));
  dialog.CheckAllButton()->click();
  EXPECT_EQ(dialog.CheckedFlags(), (std::vector<uint8_t>{1, 1}));

  // A destination made only of spaces counts as empty, and the dialog stays open.
  dialog.DestinationEdit()->setText("  ");
  QString message;
  AnswerNextBox(&message);
  dialog.ExportButton()->click();
  EXPECT_EQ(message, "Texpeek|Please choose a destination directory!");
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  dialog.DestinationEdit()->setText(QString::fromStdString((temp / "new").string()));
  // The answer Yes to "does not exist" makes the dialog create the folder, including its sub
  // folder, before accepting.
  AnswerNextBox(&message, QMessageBox::Yes);
  dialog.ExportButton()->click();
  EXPECT_TRUE(message.startsWith("Create Directory|" + QString::fromStdString((temp / "new").string()) +
                                 "/a.b/\ndoes not exist."));
  EXPECT_TRUE(fs::is_directory(temp / "new" / "a.b"));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Settings().exportDir, (temp / "new").string() + "/a.b/");
}

TEST_F(ViewerFixture, MassExportWritesFilesAndShowsTheSummary) {
  ViewerWindow window(Args({"a.txd"}));
  const std::string out = (temp / "out").string();
  ExportAllTo(window, out);
  EXPECT_TRUE(window.StatusText().startsWith("2 of 2 texture(s) exported within "))
      << window.StatusText().toStdString();
  EXPECT_TRUE(window.StatusText().endsWith(" seconds to " + QString::fromStdString(out) + "/."));
  // The mask name of "first" gives a second file, firstm.bmp, and "second", which has no mask
  // name, is written as second_alpha.bmp.
  EXPECT_TRUE(fs::exists(out + "/first.bmp"));
  EXPECT_TRUE(fs::exists(out + "/firstm.bmp"));
  EXPECT_TRUE(fs::exists(out + "/second_alpha.bmp"));
  EXPECT_FALSE(window.Picture()->Image().isNull());  // the selected texture is shown again
}

TEST_F(ViewerFixture, AFileOfAnotherPlatformListsNothingAndClaimsNoCount) {
  auto xbox = sample::BuildDictionary({Flat("a", ""), Flat("b", "")});
  // The next three bytes are cleared as well, so the record reads as that platform's value alone.
  xbox[52] = 5;  // platform of the first record: Xbox
  xbox[53] = xbox[54] = xbox[55] = 0;
  testutil::WriteFile(temp / "xbox.txd", xbox);
  QString message;
  AnswerNextBox(&message);
  ViewerWindow window(Args({"xbox.txd"}));
  EXPECT_EQ(message, "Texpeek|This is neither a PlayStation 2 nor a PC texture dictionary.\nIt is an Xbox dictionary.");
  // A file of another platform gets a caption without a texture count.
  EXPECT_EQ(window.windowTitle(), "Texpeek 1.2 - xbox.txd");
  EXPECT_EQ(window.TextureList()->count(), 0);
  EXPECT_EQ(window.StatusText(), "ERROR!");
}

TEST_F(ViewerFixture, TheListIsWideEnoughForTheSizeAndDepthAtStart) {
  testutil::WriteFile(temp / "long.txd",
                      sample::BuildDictionary({Flat("a", ""), Flat("wheel_chrome_rim", "wheel_chrome_m")}));
  ViewerWindow window(Args({"long.txd"}));
  window.show();
  QApplication::processEvents();
  QListWidget* list = window.TextureList();
  // The pixel width of the longer line, with its long name and mask name, is the least the list's
  // viewport must show without cutting.
  const int needed = list->fontMetrics().horizontalAdvance(list->item(1)->text());
  EXPECT_GE(list->viewport()->width(), needed);
  EXPECT_LT(list->width(), window.width() / 2 + 1);  // the picture keeps most of the window
}

TEST_F(ViewerFixture, TheSaveDialogRemembersTheLastChosenType) {
  ViewerWindow window(Args({"a.txd"}));
  const QString tga = FormatCaption(ExportFormat::Tga);
  const QString target = QString::fromStdString((temp / "saved.tga").string());
  // The handler picks the TGA filter and a target, then accepts through the meta-object, since
  // accept is a slot of the dialog.
  OnNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->selectNameFilter(tga);
    dialog->selectFile(target);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  window.Actions().saveImage->trigger();
  const auto saved = testutil::ReadFile(temp / "saved.tga");
  // 18 header bytes plus 16 x 8 pixels of 4 bytes each. Byte 16 of a Targa header is the pixel
  // depth, 32 here.
  ASSERT_EQ(saved.size(), 18u + 16u * 8u * 4u);
  EXPECT_EQ(saved[16], 32);

  QString offered;
  // The second save is only opened to read which filter is offered, then rejected so nothing is
  // written.
  OnNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    offered = dialog->selectedNameFilter();
    dialog->reject();
  });
  window.Actions().saveImage->trigger();
  EXPECT_EQ(offered.toStdString(), tga.toStdString());
}

// An empty bitmap was once written for a texture of no pixels.
TEST_F(ViewerFixture, ATextureWithoutPixelsIsNotSaved) {
  testutil::WriteFile(temp / "z.txd",
                      sample::BuildDictionary({txdtest::Raw("flat", "", 0, 4, 8, {}, std::vector<uint8_t>(1024))}));
  ViewerWindow window(Args({"z.txd"}));
  const QString target = QString::fromStdString((temp / "flat.bmp").string());
  QString message;
  OnNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(target);
    // The message box is armed inside the file-dialog handler. Armed earlier, it would be handed
    // the file dialog itself and fail its cast, because OnNextModal takes whatever modal window is
    // active.
    AnswerNextBox(&message);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  window.Actions().saveImage->trigger();
  EXPECT_EQ(message.toStdString(), "Texpeek|Texture size 0 x 4 has no pixels to export, so no file was written.");
  EXPECT_FALSE(fs::exists(temp / "flat.bmp"));
}

TEST_F(ViewerFixture, ThirtyTwoBitTexturesShowTheirOwnColoursAndNoPalette) {
  const auto picture = sample::DirectColourPicture(12, 6);
  testutil::WriteFile(temp / "d.txd",
                      sample::BuildDictionary({Flat("first", ""), sample::StorePlain("menu", "", picture)}));
  ViewerWindow window(Args({"d.txd"}));
  ASSERT_FALSE(window.PaletteStrip()->pixmap().isNull());
  window.TextureList()->setCurrentRow(1);
  EXPECT_EQ(window.TextureList()->item(1)->text(), "2. menu  |  12 x 6 (32bit)");
  // Colours are stored row by row, so pixel (7, 3) is at index 3 * 12 + 7 = 43.
  const auto& c = picture.colours[3 * 12 + 7];  // pixel (7, 3)
  EXPECT_EQ(window.Picture()->Image().size(), QSize(12, 6));
  EXPECT_EQ(window.Picture()->Image().pixel(7, 3), qRgb(c[0], c[1], c[2]));
  EXPECT_TRUE(window.PaletteStrip()->pixmap().isNull());
  EXPECT_TRUE(window.StatusText().startsWith("Texture 2 loaded within ")) << window.StatusText().toStdString();
  EXPECT_TRUE(window.StatusText().contains(" seconds. 32bit direct colour; Image offset: "))
      << window.StatusText().toStdString();
  EXPECT_TRUE(window.AlphaViewBox()->isEnabled());

  window.AlphaViewBox()->click();
  // brightenAlphas starts checked, so the alpha view first shows the brightened value; the trigger
  // below turns brightening off and the raw alpha appears.
  const int a = BrightenAlpha(c[3]);
  EXPECT_EQ(window.Picture()->Image().pixel(7, 3), qRgb(a, a, a));
  window.Actions().brightenAlphas->trigger();
  EXPECT_EQ(window.Picture()->Image().pixel(7, 3), qRgb(c[3], c[3], c[3]));
  EXPECT_TRUE(window.PaletteStrip()->pixmap().isNull());
}

TEST_F(ViewerFixture, PcTexturesShowTheirColoursAndFullRangeAlphas) {
  auto dxt1 = sample::NoisePcTexture(TexturePlatform::Direct3D9, "glass", PcFormat::Dxt1, 8, 8, 4);
  auto dxt2 = dxt1;
  dxt2.name = "old";
  // The same data is relabelled with another format word, which the viewer refuses when that row
  // is chosen.
  dxt2.formatWord = 0x32545844;  // "DXT2"
  testutil::WriteFile(temp / "pc.txd", sample::BuildPcDictionary({dxt1, dxt2}));
  ViewerWindow window(Args({"pc.txd"}));
  EXPECT_EQ(window.windowTitle(), "Texpeek 1.2 - pc.txd - 2 texture(s)");
  EXPECT_EQ(window.TextureList()->item(0)->text(), "1. glass  |  8 x 8 (D3D9 DXT1)");
  const QImage shown = window.Picture()->Image();
  ASSERT_EQ(shown.size(), QSize(8, 8));
  std::vector<txdtest::Rgba> expected;
  for (uint32_t i = 0; i < 64; ++i) {
    // Pixel i lies at (i % 8, i / 8). The reference decoder gives the expected colour and alpha
    // for each of the 64 pixels.
    expected.push_back(txdtest::ReferenceDxtPixel(PcFormat::Dxt1, dxt1.levels[0].data(), 8, i % 8, i / 8));
    const auto& c = expected.back();
    EXPECT_EQ(shown.pixel(static_cast<int>(i % 8), static_cast<int>(i / 8)), qRgb(c[0], c[1], c[2])) << i;
  }
  EXPECT_TRUE(window.PaletteStrip()->pixmap().isNull());
  EXPECT_TRUE(window.StatusText().contains(" seconds. Format DXT1; Image offset: "))
      << window.StatusText().toStdString();
  // the alpha view shows the alphas as stored, with or without brightening
  window.AlphaViewBox()->click();
  // brightenAlphas starts checked and is toggled after each pass, so both passes check the same
  // unchanged alphas.
  for (const bool brighten : {true, false}) {
    EXPECT_EQ(window.Actions().brightenAlphas->isChecked(), brighten);
    for (uint32_t i = 0; i < 64; ++i) {
      const int a = expected[i][3];
      EXPECT_EQ(window.Picture()->Image().pixel(static_cast<int>(i % 8), static_cast<int>(i / 8)), qRgb(a, a, a));
    }
    window.Actions().brightenAlphas->trigger();
  }

  QString message;
  AnswerNextBox(&message);
  window.TextureList()->setCurrentRow(1);
  EXPECT_EQ(message, "Texpeek|Texture format DXT2 is not supported (PC Direct3D 9)");
  EXPECT_TRUE(window.Picture()->Image().isNull());
}

TEST_F(ViewerFixture, ZoomEnlargesByWholeFactorsWithSharpPixels) {
  // Neighbouring pixels alternate between indices 0 and 255, so any blending between pixels would
  // show in the grab below.
  const auto checker = txdtest::Picture(16, 8, 8, [](uint32_t x, uint32_t y) { return (x + y) % 2 ? 255 : 0; });
  testutil::WriteFile(temp / "checker.txd", sample::BuildDictionary({sample::StoreSwizzled("checker", "", checker)}));
  ViewerWindow window(Args({"checker.txd"}));
  window.show();
  QApplication::processEvents();
  ImageView* view = window.Picture();
  EXPECT_EQ(view->Zoom(), 1);
  EXPECT_TRUE(window.Actions().zoomIn->shortcuts().contains(QKeySequence("Ctrl++")));
  EXPECT_TRUE(window.Actions().zoomOut->shortcuts().contains(QKeySequence("Ctrl+-")));

  const auto wheel = [view](int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
  };
  // Without Control the wheel is left to scrolling, and the zoom stays at 1.
  wheel(120, Qt::NoModifier);  // plain wheel scrolls, never zooms
  EXPECT_EQ(view->Zoom(), 1);
  // 240 units are two whole steps, so the zoom goes from 1 to 3, and the view's minimum size
  // becomes 16 * 3 by 8 * 3.
  wheel(240, Qt::ControlModifier);
  EXPECT_EQ(view->Zoom(), 3);
  EXPECT_EQ(view->minimumSize(), QSize(48, 24));
  EXPECT_EQ(window.ZoomLabel()->text(), QString("Zoom 3\u00d7"));

  // every source pixel becomes a 3 x 3 square of its own colour
  const QImage shot = view->grab().toImage();
  const QRect at = view->PictureRect();
  ASSERT_EQ(at.size(), QSize(48, 24));
  const QImage& image = view->Image();
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 48; ++x) {
      // Screen pixel (x, y) inside the picture must equal source pixel (x / 3, y / 3).
      ASSERT_EQ(shot.pixel(at.x() + x, at.y() + y), image.pixel(x / 3, y / 3)) << x << "," << y;
    }
  }

  // Ten steps from 3 stop at the upper limit of 8.
  for (int i = 0; i < 10; ++i) window.Actions().zoomIn->trigger();
  EXPECT_EQ(view->Zoom(), 8);
  window.Actions().zoomOut->trigger();
  EXPECT_EQ(view->Zoom(), 7);
  window.Actions().actualSize->trigger();
  EXPECT_EQ(view->Zoom(), 1);
  // Zooming out from 1 stays at the lower limit.
  wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(view->Zoom(), 1);
}

TEST_F(ViewerFixture, StretchFillsTheViewKeepingProportionsAndZoomEndsIt) {
  ViewerWindow window(Args({"a.txd"}));  // 16 x 8
  ImageView* view = window.Picture();
  window.Actions().stretch->trigger();
  // These are the same rectangles FitInside gives for a 16 x 8 picture in these two view sizes.
  view->resize(400, 100);
  EXPECT_EQ(view->PictureRect(), QRect(100, 0, 200, 100));
  view->resize(100, 400);
  EXPECT_EQ(view->PictureRect(), QRect(0, 175, 100, 50));
  EXPECT_EQ(window.ZoomLabel()->text(), "Stretched");

  // Zooming in from stretched mode clears stretch and starts from zoom 1, so one step gives 2.
  window.Actions().zoomIn->trigger();
  EXPECT_FALSE(window.Actions().stretch->isChecked());
  EXPECT_FALSE(view->Stretched());
  EXPECT_EQ(view->Zoom(), 2);
}

TEST_F(ViewerFixture, MassExportNamesWhatItSkippedAndWritesTheRest) {
  testutil::WriteFile(
      temp / "m.txd",
      sample::BuildDictionary({Flat("first", ""), txdtest::Raw("deep", "", 4, 4, 16, {}, {}), Flat("second", "")}));
  ViewerWindow window(Args({"m.txd"}));
  const std::string out = (temp / "out").string();
  ExportAllTo(window, out);
  EXPECT_TRUE(window.StatusText().startsWith("2 of 3 texture(s) exported within "))
      << window.StatusText().toStdString();
  // A skipped texture is named by its list number and name, with the reason in brackets.
  EXPECT_TRUE(window.StatusText().endsWith(" Skipped 1: 2. deep (depth 16 is not supported)."))
      << window.StatusText().toStdString();
  EXPECT_TRUE(fs::exists(out + "/first.bmp"));
  EXPECT_TRUE(fs::exists(out + "/second.bmp"));
}

// Names come as the file system's bytes, which need not be valid text: they
// open and export under their own bytes, and show with a replacement mark.
TEST_F(ViewerFixture, NamesThatAreNotValidTextOpenAndExport) {
  const std::string latin1 = "caf\xE9";
  // The file name holds byte 0xE9 alone, which is not valid UTF-8; std::filesystem passes these
  // bytes through unchanged.
  fs::copy_file(temp / "a.txd", temp / (latin1 + ".txd"));
  // Created in advance so the export dialog's proposed folder exists and no question about
  // creating it interrupts the test.
  fs::create_directory(temp / latin1);  // the sub folder the export proposes
  ViewerWindow window({(temp / (latin1 + ".txd")).string()});
  // In the caption the stray byte shows as U+FFFD, while the file itself still opens under its own
  // bytes.
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Texpeek 1.2 - caf\uFFFD.txd - 2 texture(s)"));
  EXPECT_EQ(window.TextureList()->count(), 2);
  EXPECT_TRUE(window.StatusText().startsWith("Texture 1 loaded within ")) << window.StatusText().toStdString();

  OnNextModal([](QWidget* w) {
    auto* dialog = qobject_cast<ExportDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->ExportButton()->click();  // the dictionary's folder and sub folder, as proposed
  });
  window.Actions().exportTextures->trigger();
  EXPECT_TRUE(fs::exists(temp / latin1 / "first.bmp")) << window.StatusText().toStdString();
  EXPECT_TRUE(fs::exists(temp / latin1 / "second_alpha.bmp"));
}

TEST_F(ViewerFixture, TexturesThatCannotBeReadAreShownLikeListingErrors) {
  auto bad = txdtest::Raw("bad", "", 32, 32, 4, std::vector<uint8_t>(512), std::vector<uint8_t>(64));
  // The declared size is overridden so it disagrees with what the layout of a 32 x 32 4-bit
  // texture needs.
  bad.declaredSizeOverride = 1296;
  testutil::WriteFile(
      temp / "claims.txd",
      sample::BuildDictionary(
          {Flat("ok", ""), txdtest::DeclaringLayout(txdtest::Raw("claims", "cm", 8192, 4096, 8, {}, {})), bad}));
  ViewerWindow window(Args({"claims.txd"}));
  // Each failure names the texture's position and its name, with the mask name when there is one,
  // around an ERROR! banner, followed by the reason.
  const std::pair<int, std::string> cases[] = {
      {1, "Texpeek|Texture 2 of 3\nclaims / cm\n\n-<[  ERROR!  ]>-\n\nTexture data runs past the end of the file"},
      {2, "Texpeek|Texture 3 of 3\nbad\n\n-<[  ERROR!  ]>-\n\ndeclared 1296 bytes, the layout needs 592"},
  };
  for (const auto& [row, expected] : cases) {
    QString message;
    AnswerNextBox(&message);
    window.TextureList()->setCurrentRow(row);
    EXPECT_EQ(message.toStdString(), expected);
    EXPECT_EQ(window.StatusText(), "ERROR!");
    EXPECT_TRUE(window.Picture()->Image().isNull());
  }
}

// Some real dictionaries end inside the last texture's closing chunk.
TEST_F(ViewerFixture, ADictionaryEndingInsideItsLastClosingChunkOpensAsUsual) {
  auto bytes = sample::BuildDictionary({Flat("a", ""), Flat("b", "")});
  // Cutting 16 bytes lands inside the last closing chunk. The watch proves no box is shown, and
  // the first texture still loads.
  bytes.resize(bytes.size() - 16);
  testutil::WriteFile(temp / "short.txd", bytes);
  MessageBoxWatch watch;
  ViewerWindow window(Args({"short.txd"}));
  EXPECT_TRUE(watch.texts.isEmpty()) << watch.texts.join("|").toStdString();
  EXPECT_EQ(window.TextureList()->count(), 2);
  EXPECT_EQ(window.TextureList()->currentRow(), 0);
  EXPECT_TRUE(window.StatusText().startsWith("Texture 1 loaded within ")) << window.StatusText().toStdString();
}

// Another look at the same texture once jumped back to its top left corner.
TEST_F(ViewerFixture, AnotherLookAtTheSameTextureKeepsTheScrollPosition) {
  const auto big = sample::StoreSwizzled("big", "", sample::PatternPicture(128, 128, 8, 3));
  testutil::WriteFile(temp / "big.txd", sample::BuildDictionary({big, Flat("small", "")}));
  ViewerWindow window(Args({"big.txd"}));
  window.show();
  QApplication::processEvents();
  window.resize(600, 400);
  QApplication::processEvents();
  // At zoom 8 the 128 x 128 picture is 1024 pixels square, larger than the 600 x 400 window, so
  // both scroll bars have room to move.
  window.SetZoom(8);
  QApplication::processEvents();
  // The scroll area is looked up two parents above the picture widget; the test stops here if it
  // is not found.
  auto* scroll = qobject_cast<QScrollArea*>(window.Picture()->parentWidget()->parentWidget());
  ASSERT_NE(scroll, nullptr);
  QScrollBar* h = scroll->horizontalScrollBar();
  QScrollBar* v = scroll->verticalScrollBar();
  ASSERT_GT(h->maximum(), 300);
  ASSERT_GT(v->maximum(), 300);
  h->setValue(300);
  v->setValue(250);
  const std::pair<std::string, std::function<void()>> looks[] = {
      {"alpha view on", [&] { window.AlphaViewBox()->click(); }},
      {"alpha view off", [&] { window.AlphaViewBox()->click(); }},
      {"filter", [&] { window.Actions().filter->trigger(); }},
      {"reload", [&] { window.Actions().reload->trigger(); }},
  };
  for (const auto& [what, look] : looks) {
    look();
    // Events are processed after each change so any relayout or scroll update has happened before
    // the values are read.
    QApplication::processEvents();
    EXPECT_EQ(h->value(), 300) << what;
    EXPECT_EQ(v->value(), 250) << what;
  }
  window.TextureList()->setCurrentRow(1);  // another texture starts at its corner
  QApplication::processEvents();
  EXPECT_EQ(h->value(), 0);
}

// The depth message once popped up again after a mass export because the
// selected texture was shown anew; the user had been told on selecting it.
TEST_F(ViewerFixture, AMassExportAsksNothingAboutTheSelectedTextureAfterwards) {
  testutil::WriteFile(temp / "m.txd",
                      sample::BuildDictionary({Flat("first", ""), txdtest::Raw("deep", "", 4, 4, 16, {}, {})}));
  ViewerWindow window(Args({"m.txd"}));
  // The depth box shown on selecting row 1 is answered here. The watch created after it then
  // catches any box the export might raise.
  AnswerNextBox(nullptr);
  window.TextureList()->setCurrentRow(1);
  MessageBoxWatch watch;
  ExportAllTo(window, (temp / "out").string());
  EXPECT_TRUE(watch.texts.isEmpty()) << watch.texts.join("|").toStdString();
  EXPECT_TRUE(window.StatusText().startsWith("1 of 2 texture(s) exported within "))
      << window.StatusText().toStdString();
  EXPECT_TRUE(window.StatusText().endsWith(" Skipped 1: 2. deep (depth 16 is not supported)."));
}

TEST_F(ViewerFixture, TheMassExportDialogShowsWholeLinesAndOnlyACloseButton) {
  const std::vector<std::string> lines = {
      "1. a  |  16 x 8 (8bit)",
      "2. vehicle_generic_wheel_chrome_front / vehicle_generic_wheel_mask  |  64 x 64 (8bit)"};
  ExportDialog dialog(lines, (temp / "a.txd").string(), nullptr);
  dialog.show();
  QApplication::processEvents();
  QListWidget* list = dialog.TextureList();
  // The long second line must be shown whole: no horizontal scrolling, and its right edge inside
  // the viewport.
  ASSERT_GT(list->visualItemRect(list->item(1)).width(), 420);  // wider than the dialog used to be
  EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);         // nothing hidden to the right
  EXPECT_LE(list->visualItemRect(list->item(1)).right(), list->viewport()->width());
  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  // Equal minimum and maximum sizes make the dialog fixed, so it cannot be maximised whatever the
  // window manager offers.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());  // nothing to maximise, whatever the window manager
}

// A named pipe on the command line is reported, not waited on.
TEST_F(ViewerFixture, APipeNamedAtStartUpIsRefusedAtOnce) {
  const std::string fifo = (temp / "pipe.txd").string();
  // Opening a FIFO for reading blocks until a writer appears, so the viewer must refuse it before
  // opening; otherwise the constructor would never return.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  QString message;
  AnswerNextBox(&message);
  ViewerWindow window({fifo});
  EXPECT_EQ(message.toStdString(), "Texpeek|Cannot open file \"" + fifo + "\". Not a regular file (a named pipe)");
  EXPECT_EQ(window.TextureList()->count(), 0);
}
