#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "tests/txdview/TxdFixtures.h"
#include "tests/common/TempDir.h"
#include "txdview/ui/ImageView.h"
#include "txdview/ui/ViewerWindow.h"
#include "txdview/ui/ExportDialog.h"

using namespace txdview;
using txdtest::Flat;
namespace fs = std::filesystem;

// fontconfig keeps a cache for the life of the process; that is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

void EnsureApp() {
  static int argc = 1;
  static char name[] = "texpeek-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing it down after Qt's own statics crashes at exit.
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

// Runs handler on the next modal window that opens (message box or dialog).
void OnNextModal(std::function<void(QWidget*)> handler) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, handler] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    timer->stop();
    timer->deleteLater();
    handler(modal);
  });
  timer->start();
}

// Answers the next message box with button and returns its text here.
void AnswerNextBox(QString* text, QMessageBox::StandardButton button = QMessageBox::Ok) {
  OnNextModal([text, button](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    if (text) *text = box->windowTitle() + "|" + box->text();
    QAbstractButton* answer = box->button(button);
    ASSERT_NE(answer, nullptr);
    answer->click();
  });
}

struct ViewerFixture : ::testing::Test {
  void SetUp() override {
    EnsureApp();
    testutil::WriteFile(temp / "a.txd", sample::BuildDictionary({Flat("first", "firstm"), Flat("second", "")}));
    testutil::WriteFile(temp / "b.txd", sample::BuildDictionary({Flat("other", "")}));
  }
  QStringList Args(std::initializer_list<std::string> names) {
    QStringList args;
    for (const auto& n : names) args << QString::fromStdString((temp / n).string());
    return args;
  }
  testutil::TempDir temp;
};

}  // namespace

TEST_F(ViewerFixture, StartUpOpensTheFirstExistingFileAndShowsTextureOne) {
  ViewerWindow window(Args({"missing.txd", "a.txd", "b.txd"}));
  EXPECT_TRUE(window.currentFile().endsWith("/a.txd"));
  EXPECT_EQ(window.windowTitle(), "Texpeek 1.2 - a.txd - 2 texture(s)");
  ASSERT_EQ(window.textureList()->count(), 2);
  EXPECT_EQ(window.textureList()->item(0)->text(), "1. first / firstm  |  16 x 8 (8bit)");
  EXPECT_EQ(window.textureList()->currentRow(), 0);
  EXPECT_TRUE(window.statusText().startsWith("Texture 1 loaded within ")) << window.statusText().toStdString();
  EXPECT_TRUE(window.statusText().contains(" seconds. Palette offset: ")) << window.statusText().toStdString();
  EXPECT_EQ(window.imageView()->image().size(), QSize(16, 8));
  EXPECT_FALSE(window.paletteStrip()->pixmap().isNull());
  EXPECT_TRUE(window.actions().filter->isChecked());
  EXPECT_TRUE(window.actions().brightenAlphas->isChecked());
  EXPECT_TRUE(window.actions().showPalette->isChecked());
  EXPECT_FALSE(window.actions().stretch->isChecked());
  EXPECT_FALSE(window.alphaViewBox()->isChecked());
}

TEST_F(ViewerFixture, WithoutAFileTheCaptionIsPlain) {
  ViewerWindow window(Args({"missing.txd"}));
  EXPECT_EQ(window.windowTitle(), "Texpeek 1.2");
  EXPECT_EQ(window.statusText(), "Texpeek started and ready...");
}

TEST_F(ViewerFixture, AlphaViewShowsGreyAndThePaletteCanBeHidden) {
  ViewerWindow window(Args({"a.txd"}));
  window.alphaViewBox()->click();
  const QImage shown = window.imageView()->image();
  for (const QRgb c : shown.colorTable()) ASSERT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
  const QImage strip = window.paletteStrip()->pixmap().toImage();
  EXPECT_EQ(strip.size(), QSize(256, 10));

  window.actions().showPalette->trigger();
  EXPECT_TRUE(window.palettePanel()->isHidden());
  window.actions().reload->trigger();
  EXPECT_TRUE(window.paletteStrip()->pixmap().isNull());  // left empty while hidden
}

TEST_F(ViewerFixture, UnsupportedDepthLeavesTheViewEmpty) {
  testutil::WriteFile(temp / "c.txd", sample::BuildDictionary({Flat("ok", ""), txdtest::Raw("deep", "", 4, 4, 16, {}, {})}));
  ViewerWindow window(Args({"c.txd"}));
  QString message;
  AnswerNextBox(&message);
  window.textureList()->setCurrentRow(1);
  EXPECT_EQ(message, "Texpeek|Unknown palette size detected!!! (16)");
  EXPECT_TRUE(window.imageView()->image().isNull());
  EXPECT_FALSE(window.alphaViewBox()->isEnabled());
  EXPECT_EQ(window.statusText(), "");
}

TEST_F(ViewerFixture, ListingErrorsAndEmptyDictionaries) {
  auto broken = sample::BuildDictionary({Flat("a", ""), Flat("b", "")});
  broken.resize(broken.size() - 4);
  testutil::WriteFile(temp / "broken.txd", broken);
  QString message;
  AnswerNextBox(&message);
  ViewerWindow window(Args({"broken.txd"}));
  EXPECT_TRUE(message.contains("Can't jump to position")) << message.toStdString();
  EXPECT_EQ(window.statusText(), "ERROR!");
  EXPECT_EQ(window.textureList()->count(), 2);
  EXPECT_EQ(window.textureList()->currentRow(), -1);

  testutil::WriteFile(temp / "empty.txd", sample::BuildDictionary({}));
  ViewerWindow empty(Args({"empty.txd"}));
  EXPECT_EQ(empty.windowTitle(), "Texpeek 1.2 - empty.txd - 0 texture(s)");
  EXPECT_EQ(empty.statusText(), "empty.txd is empty!");
}

TEST_F(ViewerFixture, MassExportDialogChecksItsDestination) {
  EnsureApp();
  ExportDialog dialog({"1. a", "2. b"}, QString::fromStdString((temp / "a.b.txd").string()), nullptr);
  EXPECT_EQ(dialog.subDirBox()->text(), "Create sub directory \"/a/\"");
  EXPECT_EQ(dialog.destinationEdit()->text().toStdString(), temp.path().string());
  dialog.invertButton()->click();
  EXPECT_EQ(dialog.checkedFlags(), (std::vector<uint8_t>{0, 0}));
  dialog.checkAllButton()->click();
  EXPECT_EQ(dialog.checkedFlags(), (std::vector<uint8_t>{1, 1}));

  dialog.destinationEdit()->setText("  ");
  QString message;
  AnswerNextBox(&message);
  dialog.exportButton()->click();
  EXPECT_EQ(message, "Texpeek|Please choose a destination directory!");
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  dialog.destinationEdit()->setText(QString::fromStdString((temp / "new").string()));
  AnswerNextBox(&message, QMessageBox::Yes);
  dialog.exportButton()->click();
  EXPECT_TRUE(message.startsWith("Create Directory|" + QString::fromStdString((temp / "new").string()) + "/a/\ndoes not exist."));
  EXPECT_TRUE(fs::is_directory(temp / "new" / "a"));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.exportSettings().ExportDir, (temp / "new").string() + "/a/");
}

TEST_F(ViewerFixture, MassExportWritesFilesAndShowsTheSummary) {
  ViewerWindow window(Args({"a.txd"}));
  const std::string out = (temp / "out").string();
  OnNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<ExportDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->destinationEdit()->setText(QString::fromStdString(out));
    dialog->subDirBox()->setChecked(false);
    fs::create_directories(out);
    dialog->exportButton()->click();
  });
  window.actions().exportTextures->trigger();
  EXPECT_TRUE(window.statusText().startsWith("2 of 2 texture(s) exported within ")) << window.statusText().toStdString();
  EXPECT_TRUE(window.statusText().endsWith(" seconds to " + QString::fromStdString(out) + "/."));
  EXPECT_TRUE(fs::exists(out + "/first.bmp"));
  EXPECT_TRUE(fs::exists(out + "/firstm.bmp"));
  EXPECT_TRUE(fs::exists(out + "/second_alpha.bmp"));
  EXPECT_FALSE(window.imageView()->image().isNull());  // the selected texture is shown again
}
