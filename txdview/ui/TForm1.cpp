/*
 * The main window: a list of the dictionary's textures, the decoded picture in a scroll area, a
 * palette strip and the menus. FormCreate picks a file from the arguments, LoadDictionary reads
 * its entries into entries_ and the list, and ShowTexture decodes the current entry into
 * CurrentTexture_ and shownImage_, which single saves read. Mass export reuses CurrentTexture_ as
 * its working texture and then redecodes the selection. Most option changes simply run ShowTexture
 * again, so every view reflects the current filter, alpha and brighten settings.
 */
#include "TForm1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "ImageView.h"
#include "QtImages.h"
#include "TForm2.h"
#include "core/BmpWriter.h"
#include "core/ByteSource.h"
#include "core/FileAssociation.h"
#include "core/FileOutput.h"
#include "core/JpegWriter.h"
#include "core/PngWriter.h"
#include "core/SafeFileName.h"
#include "core/SecondsFormat.h"
#include "core/TgaWriter.h"
#include "core/TxdErrors.h"
#include "core/TxdParser.h"

namespace txd::ui {

namespace {

constexpr const char* kTitle = "Texpeek";

// Keeps the busy cursor for a scope and gives it back on every way out.
class BusyCursor {
 public:
  // The override cursor works as a stack, so each push here must be matched by the destructor's
  // pop, even when an exception leaves the scope.
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

QString ErrorText(const std::exception& e) {
  // The text of a bad_alloc depends on the library, so a fixed message is shown instead.
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return "Out of memory.";
  return FromCoreText(e.what());
}

QString SaveFilter() {
  QStringList filters;
  // Filters are listed in ExportFormat order, so SaveImage1Click maps a chosen filter back to its
  // format by its index.
  for (int i = 0; i < kExportFormatCount; ++i) filters << FormatCaption(static_cast<ExportFormat>(i));
  return filters.join(";;");
}

}  // namespace

TForm1::TForm1(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) {
  QApplication::setApplicationName(kTitle);
  buildLayout();
  buildMenus();
  FormCreate(arguments);
}

void TForm1::buildLayout() {
  auto* left = new QWidget(this);
  lb = new QListWidget(left);
  Panel2 = new QWidget(left);
  // The 12-pixel panel holds the 256x10 strip with a 1-pixel border on each side.
  Panel2->setFixedHeight(12);
  ImgPal = new QLabel(Panel2);
  ImgPal->setGeometry(1, 1, 256, 10);
  cbxAlpha = new QCheckBox("Draw &Alpha Channel", left);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(2);
  leftLayout->addWidget(lb, 1);
  leftLayout->addWidget(Panel2);
  leftLayout->addWidget(cbxAlpha);

  sbx = new QScrollArea(this);
  sbx->setWidgetResizable(true);
  sbx->setAlignment(Qt::AlignCenter);
  Image1 = new ImageView(sbx);
  sbx->setWidget(Image1);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(left);
  splitter->addWidget(sbx);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({258, 800});
  splitter->setChildrenCollapsible(false);
  left->setMinimumWidth(258);
  setCentralWidget(splitter);

  status = new QLabel(this);
  statusBar()->addWidget(status, 1);
  statusBar()->setSizeGripEnabled(false);

  // currentRowChanged also fires on changes made in code, which is why LoadDictionary blocks the
  // list's signals while it changes the rows.
  connect(lb, &QListWidget::currentRowChanged, this, &TForm1::lbClick);
  connect(cbxAlpha, &QCheckBox::clicked, this, &TForm1::cbxAlphaClick);
  resize(1024, 700);
}

void TForm1::buildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  Open1 = file->addAction("&Open...", QKeySequence(Qt::CTRL | Qt::Key_O), this, &TForm1::Open1Click);
  file->setDefaultAction(Open1);
  QMenu* extract = file->addMenu("E&xtract");
  SaveImage1 = extract->addAction("&Actual Image...", QKeySequence(Qt::CTRL | Qt::Key_S), this,
                                  &TForm1::SaveImage1Click);
  AllTexturesinfile1 = extract->addAction("&Several Textures...", QKeySequence(Qt::CTRL | Qt::Key_E), this,
                                          &TForm1::AllTexturesinfile1Click);
  file->addSeparator();
  Exit1 = file->addAction("&Exit", QKeySequence(Qt::CTRL | Qt::Key_X), this, &TForm1::Exit1Click);

  QMenu* options = menuBar()->addMenu("&Options");
  Reload1 = options->addAction("&Reload", QKeySequence(Qt::CTRL | Qt::Key_R), this, &TForm1::Reload1Click);
  options->setDefaultAction(Reload1);
  options->addSeparator();
  Stretch1 = options->addAction("&Stretch Image", this, &TForm1::Stretch1Click);
  Stretch1->setCheckable(true);
  EnableFilter1 = options->addAction("&Enable Filter", QKeySequence(Qt::CTRL | Qt::Key_F), this,
                                     &TForm1::EnableFilter1Click);
  EnableFilter1->setCheckable(true);
  EnableFilter1->setChecked(true);
  ba1 = options->addAction("&Brighten Alphas", this, &TForm1::ba1Click);
  ba1->setCheckable(true);
  ba1->setChecked(true);
  options->addSeparator();
  ShowPalette1 = options->addAction("Show &Palette", this, &TForm1::ShowPalette1Click);
  ShowPalette1->setCheckable(true);
  ShowPalette1->setChecked(true);
  options->addSeparator();
  RegisterFileType1 = options->addAction("&Register &File Type", this, &TForm1::RegisterFileType1Click);

  QMenu* help = menuBar()->addMenu("&Help");
  About1 = help->addAction("&About...", this, &TForm1::About1Click);
  help->setDefaultAction(About1);
}

void TForm1::FormCreate(const QStringList& arguments) {
  setStatus("Texpeek started and ready...");
  CurrentFile.clear();
  // Walking backwards lets each existing file overwrite the one before, so the earliest existing
  // argument remains; for "a.txd", "b.txd" both present, a.txd is opened.
  for (auto it = arguments.crbegin(); it != arguments.crend(); ++it) {
    if (QFileInfo(*it).isFile()) CurrentFile = *it;  // the first existing one wins
  }
  if (!CurrentFile.isEmpty()) {
    setWindowTitle(FromCoreText(WindowCaption(ToNativePath(QFileInfo(CurrentFile).fileName()))));
    openFolder_ = QFileInfo(CurrentFile).absolutePath();
    LoadDictionary();
  } else {
    setWindowTitle(FromCoreText(WindowCaption()));
  }
  // Queued, this runs from the event loop after construction, so the maximise applies to a window
  // that is being shown.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Without a window manager a maximise request alone changes nothing.
        if (screen() != nullptr) setGeometry(screen()->availableGeometry());
        showMaximized();
      },
      Qt::QueuedConnection);
}

QString TForm1::statusText() const { return status->text(); }

void TForm1::setStatus(const QString& text) { status->setText(text); }

void TForm1::showError(const QString& text) { QMessageBox::critical(this, kTitle, text); }

bool TForm1::hasSelection() const { return lb->count() > 0 && lb->currentRow() >= 0; }

// Resetting shownImage_ also makes a later save refuse to write anything until a texture decodes
// again.
void TForm1::clearView() {
  Image1->setImage({});
  shownImage_.reset();
  ImgPal->clear();
  setStatus({});
}

void TForm1::LoadDictionary() {
  {
    // Without blocking, clearing the rows would emit currentRowChanged and decode into a
    // half-reset window.
    const QSignalBlocker block(lb);
    lb->clear();
  }
  clearView();
  entries_.clear();
  ExportChecked.clear();

  DictionaryListing listing;
  try {
    FileSource source(ToNativePath(CurrentFile));
    listing = txd::LoadDictionary(source);
  } catch (const std::exception& e) {
    showError(FromCoreText(e.what()));
    return;
  }
  const std::string fileName = ToNativePath(QFileInfo(CurrentFile).fileName());
  // One zeroed flag per texture the listing counts.
  ExportChecked.assign(listing.Count, 0);
  setWindowTitle(FromCoreText(WindowCaption(fileName, listing.Count)));
  entries_ = std::move(listing.Entries);
  {
    const QSignalBlocker block(lb);
    for (const TextureEntry& entry : entries_) lb->addItem(FromCoreText(entry.ListLine));
  }
  // Entries read before the error stay listed, but no texture is shown.
  if (!listing.Error.empty()) {
    setStatus("ERROR!");
    showError(FromCoreText(listing.Error));
    return;
  }
  if (listing.Count == 0) {
    setStatus(FromCoreText(EmptyDictionaryStatus(fileName)));
    return;
  }
  {
    // The first row is selected silently so that the one ShowTexture call below is the only
    // decode.
    const QSignalBlocker block(lb);
    lb->setCurrentRow(0);
  }
  ShowTexture();
}

void TForm1::ShowTexture() {
  clearView();
  if (!hasSelection()) return;
  // let the cleared areas repaint before the decode keeps the thread busy
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  QElapsedTimer timer;
  timer.start();

  const int index = lb->currentRow();
  DecodeOffsets offsets;
  // The alpha box stays disabled if the decode fails, because there is nothing to redraw.
  cbxAlpha->setEnabled(false);
  try {
    FileSource source(ToNativePath(CurrentFile));
    // DecodeTexture fills CurrentTexture_ and returns the offsets shown in the status line.
    offsets = DecodeTexture(source, entries_[static_cast<size_t>(index)], EnableFilter1->isChecked(),
                            CurrentTexture_);
    const bool alphaView = cbxAlpha->isChecked();
    const bool brighten = ba1->isChecked();
    if (ShowPalette1->isChecked()) {
      ImgPal->setPixmap(QPixmap::fromImage(PaletteStripImage(CurrentTexture_, alphaView, brighten)));
    }
    shownImage_ = MakeIndexedImage(CurrentTexture_, alphaView, brighten);
    Image1->setImage(ToQImage(*shownImage_));
  } catch (const std::exception& e) {
    // Clearing again drops any palette strip or picture set before the failure.
    clearView();
    showError(ErrorText(e));
    return;
  }
  cbxAlpha->setEnabled(true);

  // Seconds are written with the locale's decimal point.
  const std::string seconds = FormatSeconds(timer.elapsed(), QLocale().decimalPoint().toStdString());
  setStatus(QString("Texture %1 loaded within %2 seconds. Palette offset: %3; Image offset: %4")
                .arg(index + 1)
                .arg(FromCoreText(seconds))
                .arg(offsets.PaletteOffset)
                .arg(offsets.ImageOffset));
}

void TForm1::setOpenedCaption() {
  setWindowTitle(FromCoreText(WindowCaption(ToNativePath(QFileInfo(CurrentFile).fileName()))));
}

void TForm1::Open1Click() {
  QFileDialog dialog(this, QString(), openFolder_, "GTA3 Texture Dictionaries (*.txd)");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::ReadOnly, false);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  CurrentFile = dialog.selectedFiles().first();
  openFolder_ = dialog.directory().absolutePath();
  setOpenedCaption();
  LoadDictionary();
}

void TForm1::Exit1Click() { close(); }

void TForm1::SaveImage1Click() {
  if (!hasSelection()) return;
  const TextureEntry& entry = entries_[static_cast<size_t>(lb->currentRow())];
  const std::string proposal =
      SanitizeFileName(cbxAlpha->isChecked() ? entry.AlphaName : entry.Name, 4);

  QFileDialog dialog(this, QString(), QFileInfo(CurrentFile).absolutePath(), SaveFilter());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.selectFile(FromNativePath(proposal));
  // A name typed without extension gets the chosen type's one (and the
  // overwrite question is asked about that name).
  const QStringList filters = SaveFilter().split(";;");
  // mid(1) drops the first character of the extension; BMP is the default because it is the first
  // filter.
  dialog.setDefaultSuffix(QString(FormatExtension(ExportFormat::Bmp)).mid(1));
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& filter) {
    // An unknown filter gives index -1, which is clamped to 0, the first format.
    const auto chosen = static_cast<ExportFormat>(std::max<qsizetype>(0, filters.indexOf(filter)));
    dialog.setDefaultSuffix(QString(FormatExtension(chosen)).mid(1));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();
  const auto format = static_cast<ExportFormat>(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));

  if (!shownImage_) {
    // After a failed decode there is nothing to save, whatever the format.
    QMessageBox::information(this, kTitle, "No texture is shown, so no file was written.");
    return;
  }
  const bool brighten = ba1->isChecked();
  try {
    std::vector<uint8_t> bytes;
    // BMP and JPEG encode the picture as shown (alpha view and brighten included); TGA and PNG
    // encode the decoded texture with only the brighten flag.
    switch (format) {
      case ExportFormat::Bmp: bytes = EncodeBmp(*shownImage_); break;
      case ExportFormat::Jpeg: bytes = EncodeJpeg(*shownImage_); break;
      case ExportFormat::Tga: bytes = EncodeTga(CurrentTexture_, brighten); break;
      case ExportFormat::Png: bytes = EncodePng(CurrentTexture_, brighten); break;
    }
    WriteFileBytes(ToNativePath(path), bytes);
  } catch (const std::exception& e) {
    showError(ErrorText(e));
  }
}

void TForm1::AllTexturesinfile1Click() {
  if (!hasSelection()) return;
  std::vector<std::string> lines;
  for (const TextureEntry& entry : entries_) lines.push_back(entry.ListLine);
  std::vector<uint8_t> checked;
  {
    // The dialog is scoped so it is gone before the export starts.
    TForm2 dialog(lines, CurrentFile, this);
    if (dialog.exec() != QDialog::Accepted) return;
    checked = dialog.checkedFlags();
    ExportSettings_ = dialog.exportSettings();
  }
  std::copy(checked.begin(), checked.end(), ExportChecked.begin());
  ExportTextures(checked, ExportSettings_);
}

void TForm1::ExportTextures(const std::vector<uint8_t>& checked, const ExportSettings& settings) {
  // The export decodes into CurrentTexture_, so the view is cleared first and rebuilt by
  // ShowTexture afterwards.
  clearView();
  ExportResult result;
  try {
    BusyCursor busy;
    FileSource source(ToNativePath(CurrentFile));
    const auto ask = [this](const std::string& path) {
      // The busy cursor is lifted while the question waits and pushed again after, leaving one
      // level for BusyCursor's destructor to pop.
      QGuiApplication::restoreOverrideCursor();
      const auto answer = QMessageBox::question(this, "Overwrite existing file?",
                                                FromNativePath(path) + "\nalready exists! Overwrite?",
                                                QMessageBox::Yes | QMessageBox::No);
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
      return answer == QMessageBox::Yes;
    };
    result = txd::ExportTextures(source, entries_, checked, settings, ask, CurrentTexture_);
  } catch (const std::exception& e) {
    // the run ends here; files already written stay
    showError(ErrorText(e));
    return;
  }
  ShowTexture();
  setStatus(FromCoreText(ExportSummaryLine(result.Exported, entries_.size(), result.ElapsedMs, settings.ExportDir,
                                           QLocale().decimalPoint().toStdString())));
}

void TForm1::Reload1Click() { ShowTexture(); }

void TForm1::Stretch1Click() {
  Image1->setStretch(Stretch1->isChecked());
  // The image view's minimum size changes with stretching, so the scroll area must lay it out
  // again.
  Image1->updateGeometry();
}

void TForm1::EnableFilter1Click() { ShowTexture(); }

void TForm1::ba1Click() { ShowTexture(); }

void TForm1::ShowPalette1Click() { Panel2->setVisible(ShowPalette1->isChecked()); }

void TForm1::RegisterFileType1Click() { RegisterFileType(); }

void TForm1::RegisterFileType() {
  const auto answer = QMessageBox::question(this, "Register File Type",
                                            "Do you want to associate Texpeek with the file extension .txd?",
                                            QMessageBox::Yes | QMessageBox::No);
  if (answer == QMessageBox::No) return;
  try {
    const auto refresh =
        InstallFileAssociation(DefaultAssociationFolders(), ToNativePath(QCoreApplication::applicationFilePath()));
    // Each command names a program first and its arguments after; a program not found on the path
    // is skipped.
    for (const auto& command : refresh) {
      const QString program = QStandardPaths::findExecutable(FromCoreText(command.front()));
      if (program.isEmpty()) continue;  // the desktop picks the files up at its next scan
      QStringList args;
      for (size_t i = 1; i < command.size(); ++i) args << FromNativePath(command[i]);
      // execute waits for the program to finish before the next command runs.
      QProcess::execute(program, args);
    }
  } catch (const std::exception& e) {
    showError(FromCoreText(e.what()));
  }
}

void TForm1::About1Click() {
  QMessageBox::information(this, kTitle,
                           "Texpeek\n"
                           "Version 1.2\n"
                           "Released 2024\n"
                           "Written by the Texpeek developers\n"
                           "Questions and bug reports:\n"
                           "the Texpeek project's issue tracker\n"
                           "\n"
                           "JPEG images are compressed using\nmaximum quality.\n"
                           "\n"
                           "Thanks to everyone who documented the PS2 texture formats.");
}

void TForm1::lbClick() { ShowTexture(); }

void TForm1::cbxAlphaClick() { ShowTexture(); }

}  // namespace txd::ui
