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

#include "TxdFixtures.h"
#include "common/TempDir.h"
#include "ui/ImageView.h"
#include "ui/TForm1.h"
#include "ui/TForm2.h"

using namespace txd;
using txd::ui::TForm1;
using txd::ui::TForm2;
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
  TForm1 form(Args({"missing.txd", "a.txd", "b.txd"}));
  EXPECT_TRUE(form.currentFile().endsWith("/a.txd"));
  EXPECT_EQ(form.windowTitle(), "Texpeek 1.2 - a.txd - 2 texture(s)");
  ASSERT_EQ(form.lb->count(), 2);
  EXPECT_EQ(form.lb->item(0)->text(), "1. first / firstm  |  16 x 8 (8bit)");
  EXPECT_EQ(form.lb->currentRow(), 0);
  EXPECT_TRUE(form.statusText().startsWith("Texture 1 loaded within ")) << form.statusText().toStdString();
  EXPECT_TRUE(form.statusText().contains(" seconds. Palette offset: ")) << form.statusText().toStdString();
  EXPECT_EQ(form.Image1->image().size(), QSize(16, 8));
  EXPECT_FALSE(form.ImgPal->pixmap().isNull());
  EXPECT_TRUE(form.EnableFilter1->isChecked());
  EXPECT_TRUE(form.ba1->isChecked());
  EXPECT_TRUE(form.ShowPalette1->isChecked());
  EXPECT_FALSE(form.Stretch1->isChecked());
  EXPECT_FALSE(form.cbxAlpha->isChecked());
}

TEST_F(ViewerFixture, WithoutAFileTheCaptionIsPlain) {
  TForm1 form(Args({"missing.txd"}));
  EXPECT_EQ(form.windowTitle(), "Texpeek 1.2");
  EXPECT_EQ(form.statusText(), "Texpeek started and ready...");
}

TEST_F(ViewerFixture, AlphaViewShowsGreyAndThePaletteCanBeHidden) {
  TForm1 form(Args({"a.txd"}));
  form.cbxAlpha->click();
  const QImage shown = form.Image1->image();
  for (const QRgb c : shown.colorTable()) ASSERT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
  const QImage strip = form.ImgPal->pixmap().toImage();
  EXPECT_EQ(strip.size(), QSize(256, 10));

  form.ShowPalette1->trigger();
  EXPECT_TRUE(form.Panel2->isHidden());
  form.Reload1->trigger();
  EXPECT_TRUE(form.ImgPal->pixmap().isNull());  // left empty while hidden
}

TEST_F(ViewerFixture, UnsupportedDepthLeavesTheViewEmpty) {
  testutil::WriteFile(temp / "c.txd", sample::BuildDictionary({Flat("ok", ""), txdtest::Raw("deep", "", 4, 4, 16, {}, {})}));
  TForm1 form(Args({"c.txd"}));
  QString message;
  AnswerNextBox(&message);
  form.lb->setCurrentRow(1);
  EXPECT_EQ(message, "Texpeek|Unknown palette size detected!!! (16)");
  EXPECT_TRUE(form.Image1->image().isNull());
  EXPECT_FALSE(form.cbxAlpha->isEnabled());
  EXPECT_EQ(form.statusText(), "");
}

TEST_F(ViewerFixture, ListingErrorsAndEmptyDictionaries) {
  auto broken = sample::BuildDictionary({Flat("a", ""), Flat("b", "")});
  broken.resize(broken.size() - 4);
  testutil::WriteFile(temp / "broken.txd", broken);
  QString message;
  AnswerNextBox(&message);
  TForm1 form(Args({"broken.txd"}));
  EXPECT_TRUE(message.contains("Can't jump to position")) << message.toStdString();
  EXPECT_EQ(form.statusText(), "ERROR!");
  EXPECT_EQ(form.lb->count(), 2);
  EXPECT_EQ(form.lb->currentRow(), -1);

  testutil::WriteFile(temp / "empty.txd", sample::BuildDictionary({}));
  TForm1 empty(Args({"empty.txd"}));
  EXPECT_EQ(empty.windowTitle(), "Texpeek 1.2 - empty.txd - 0 texture(s)");
  EXPECT_EQ(empty.statusText(), "empty.txd is empty!");
}

TEST_F(ViewerFixture, MassExportDialogChecksItsDestination) {
  EnsureApp();
  TForm2 dialog({"1. a", "2. b"}, QString::fromStdString((temp / "a.b.txd").string()), nullptr);
  EXPECT_EQ(dialog.cbx1->text(), "Create sub directory \"/a/\"");
  EXPECT_EQ(dialog.edtPath->text().toStdString(), temp.path().string());
  dialog.Button3->click();
  EXPECT_EQ(dialog.checkedFlags(), (std::vector<uint8_t>{0, 0}));
  dialog.Button1->click();
  EXPECT_EQ(dialog.checkedFlags(), (std::vector<uint8_t>{1, 1}));

  dialog.edtPath->setText("  ");
  QString message;
  AnswerNextBox(&message);
  dialog.Button5->click();
  EXPECT_EQ(message, "Texpeek|Please choose a destination directory!");
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  dialog.edtPath->setText(QString::fromStdString((temp / "new").string()));
  AnswerNextBox(&message, QMessageBox::Yes);
  dialog.Button5->click();
  EXPECT_TRUE(message.startsWith("Create Directory|" + QString::fromStdString((temp / "new").string()) + "/a/\ndoes not exist."));
  EXPECT_TRUE(fs::is_directory(temp / "new" / "a"));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.exportSettings().ExportDir, (temp / "new").string() + "/a/");
}

TEST_F(ViewerFixture, MassExportWritesFilesAndShowsTheSummary) {
  TForm1 form(Args({"a.txd"}));
  const std::string out = (temp / "out").string();
  OnNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<TForm2*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->edtPath->setText(QString::fromStdString(out));
    dialog->cbx1->setChecked(false);
    fs::create_directories(out);
    dialog->Button5->click();
  });
  form.AllTexturesinfile1->trigger();
  EXPECT_TRUE(form.statusText().startsWith("2 of 2 texture(s) exported within ")) << form.statusText().toStdString();
  EXPECT_TRUE(form.statusText().endsWith(" seconds to " + QString::fromStdString(out) + "/."));
  EXPECT_TRUE(fs::exists(out + "/first.bmp"));
  EXPECT_TRUE(fs::exists(out + "/firstm.bmp"));
  EXPECT_TRUE(fs::exists(out + "/second_alpha.bmp"));
  EXPECT_FALSE(form.Image1->image().isNull());  // the selected texture is shown again
}
