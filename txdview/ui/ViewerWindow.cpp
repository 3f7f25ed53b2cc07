/*
 * Runs the texture dictionary viewer: a splitter with the texture list, palette strip and alpha
 * checkbox on the left and a zoomable ImageView in a scroll area on the right, plus menus and a
 * status bar with a zoom label. Opening a file, from the command line or the Open dialog, goes
 * through LoadDictionary, which parses the listing into entries_ and fills the list. Each change
 * of row, alpha box or decode option lands in ShowCurrentTexture, which reads the texture from the
 * file again into texture_ and shownImage_. Saving one picture encodes shownImage_ or texture_;
 * the mass export hands the ExportDialog's choices to ExportTextures and writes a summary to the
 * status bar.
 */
#include "txdview/ui/ViewerWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

#include "txdview/core/BmpWriter.h"
#include "txdview/core/ByteSource.h"
#include "txdview/core/FileAssociation.h"
#include "txdview/core/FileOutput.h"
#include "txdview/core/JpegWriter.h"
#include "txdview/core/PngWriter.h"
#include "txdview/core/SecondsFormat.h"
#include "txdview/core/TextureStatus.h"
#include "txdview/core/TgaWriter.h"
#include "txdview/core/TxdErrors.h"
#include "txdview/core/TxdParser.h"
#include "txdview/ui/ExportDialog.h"
#include "txdview/ui/ImageView.h"
#include "txdview/ui/QtImages.h"

namespace txdview {

namespace {

// Used as application name, message box title and About text title.
constexpr const char* kTitle = "Texpeek";
constexpr int kListPanelWidth = 258;  // the narrowest the list ever gets

// Keeps the busy cursor for a scope and gives it back on every way out.
class BusyCursor {
 public:
  // Override cursors stack, so each set is matched by one restore; the overwrite question in
  // RunExport restores and sets again around itself to keep the count balanced.
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// bad_alloc gets a fixed message instead of its library-defined what() text.
QString ErrorText(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return "Out of memory.";
  return FromCoreText(e.what());
}

// Paths stay in the file system's bytes; Qt would turn bytes that are not
// valid text into replacement characters.
std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Captions joined with ";;" in ExportFormat order; SaveImage splits this string again and relies
// on a filter's position equalling its format's value.
QString SaveFilter() {
  QStringList filters;
  for (int i = 0; i < kExportFormatCount; ++i) filters << FormatCaption(static_cast<ExportFormat>(i));
  return filters.join(";;");
}

}  // namespace

// The order matters: BuildMenus calls ShowZoom, which reads picture_ from BuildLayout, and
// OpenStartupFile needs the list and the actions before it loads anything.
ViewerWindow::ViewerWindow(const std::vector<std::string>& arguments, QWidget* parent) : QMainWindow(parent) {
  QApplication::setApplicationName(kTitle);
  BuildLayout();
  BuildMenus();
  OpenStartupFile(arguments);
}

void ViewerWindow::BuildLayout() {
  auto* left = new QWidget(this);
  textureList_ = new QListWidget(left);
  palettePanel_ = new QWidget(left);
  // The 10-pixel strip sits at 1,1 inside the 12-pixel panel, leaving a one-pixel edge above and
  // below.
  palettePanel_->setFixedHeight(12);
  paletteStrip_ = new QLabel(palettePanel_);
  paletteStrip_->setGeometry(1, 1, 256, 10);
  alphaViewBox_ = new QCheckBox("Draw &Alpha Channel", left);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(2);
  leftLayout->addWidget(textureList_, 1);
  leftLayout->addWidget(palettePanel_);
  leftLayout->addWidget(alphaViewBox_);

  imageScroll_ = new QScrollArea(this);
  // The view is stretched to fill the viewport; scrolling appears once the picture's minimum size
  // exceeds it.
  imageScroll_->setWidgetResizable(true);
  imageScroll_->setAlignment(Qt::AlignCenter);
  picture_ = new ImageView(imageScroll_);
  imageScroll_->setWidget(picture_);

  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->addWidget(left);
  splitter_->addWidget(imageScroll_);
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({kListPanelWidth, 800});
  // Neither side can be dragged to nothing, and the left side keeps at least kListPanelWidth.
  splitter_->setChildrenCollapsible(false);
  left->setMinimumWidth(kListPanelWidth);
  setCentralWidget(splitter_);

  statusLabel_ = new QLabel(this);
  statusBar()->addWidget(statusLabel_, 1);
  zoomLabel_ = new QLabel(this);
  statusBar()->addPermanentWidget(zoomLabel_);
  statusBar()->setSizeGripEnabled(false);
  // Steps the picture asks for go through ZoomBy and SetZoom, so they also end stretching.
  connect(picture_, &ImageView::zoomStepsRequested, this, &ViewerWindow::ZoomBy);

  // A new selection and a new alpha choice both just redraw the texture.
  connect(textureList_, &QListWidget::currentRowChanged, this, &ViewerWindow::ShowTexture);
  connect(alphaViewBox_, &QCheckBox::clicked, this, &ViewerWindow::ShowTexture);
  resize(1024, 700);
}

void ViewerWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  // triggered passes a bool, which the member slots with one bool parameter receive as the checked
  // state.
  actions_.open = file->addAction("&Open...", QKeySequence(Qt::CTRL | Qt::Key_O), this, &ViewerWindow::OpenDictionary);
  file->setDefaultAction(actions_.open);
  QMenu* extract = file->addMenu("E&xtract");
  actions_.saveImage =
      extract->addAction("&Actual Image...", QKeySequence(Qt::CTRL | Qt::Key_S), this, &ViewerWindow::SaveImage);
  actions_.exportTextures = extract->addAction("&Several Textures...", QKeySequence(Qt::CTRL | Qt::Key_E), this,
                                               &ViewerWindow::ExportTextures);
  file->addSeparator();
  actions_.exit = file->addAction("&Exit", QKeySequence(Qt::CTRL | Qt::Key_X), this, &ViewerWindow::close);

  // Reload, filter and brightening take effect by decoding the texture again.
  QMenu* options = menuBar()->addMenu("&Options");
  actions_.reload = options->addAction("&Reload", QKeySequence(Qt::CTRL | Qt::Key_R), this, &ViewerWindow::ShowTexture);
  options->setDefaultAction(actions_.reload);
  options->addSeparator();
  // The checked state from triggered becomes the stretch flag.
  actions_.stretch = options->addAction("&Stretch Image", this, &ViewerWindow::SetImageStretched);
  actions_.stretch->setCheckable(true);
  actions_.zoomIn = options->addAction("Zoom &In", this, [this] { ZoomBy(1); });
  // Ctrl++ needs Shift on most layouts; Ctrl+= is the same key without it.
  actions_.zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  actions_.zoomOut = options->addAction("Zoom &Out", this, [this] { ZoomBy(-1); });
  actions_.zoomOut->setShortcuts(QKeySequence::ZoomOut);
  actions_.actualSize =
      options->addAction("&Actual Size", QKeySequence(Qt::CTRL | Qt::Key_0), this, [this] { SetZoom(kMinZoom); });
  actions_.filter =
      options->addAction("&Enable Filter", QKeySequence(Qt::CTRL | Qt::Key_F), this, &ViewerWindow::ShowTexture);
  actions_.filter->setCheckable(true);
  actions_.filter->setChecked(true);
  actions_.brightenAlphas = options->addAction("&Brighten Alphas", this, &ViewerWindow::ShowTexture);
  actions_.brightenAlphas->setCheckable(true);
  actions_.brightenAlphas->setChecked(true);
  options->addSeparator();
  // The checked state from triggered becomes the panel's visibility.
  actions_.showPalette = options->addAction("Show &Palette", this, &ViewerWindow::SetPaletteVisible);
  actions_.showPalette->setCheckable(true);
  actions_.showPalette->setChecked(true);
  options->addSeparator();
  actions_.registerFileType = options->addAction("&Register &File Type", this, &ViewerWindow::RegisterFileType);

  QMenu* help = menuBar()->addMenu("&Help");
  actions_.about = help->addAction("&About...", this, &ViewerWindow::ShowAbout);
  help->setDefaultAction(actions_.about);
  // Fills the zoom label before any picture is shown.
  ShowZoom();
}

void ViewerWindow::OpenStartupFile(const std::vector<std::string>& arguments) {
  SetStatus("Texpeek started and ready...");
  currentFile_.clear();
  // The first name of something that exists wins; a folder is never a file,
  // but a pipe or device is opened so that the user is told why it cannot be read.
  for (const std::string& argument : arguments) {
    std::error_code ec;
    const auto status = std::filesystem::status(argument, ec);
    // An argument whose status cannot be read is skipped and the next one tried.
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
      currentFile_ = argument;
      break;
    }
  }
  if (!currentFile_.empty()) {
    SetOpenedCaption();
    // The Open dialog later starts in this dictionary's folder.
    openFolder_ = FromNativePath(DictionaryFolder(currentFile_));
    LoadDictionary();
  } else {
    setWindowTitle(FromCoreText(WindowCaption()));
  }
  // Queued so it runs once the event loop starts, after the constructor has returned and the
  // window can be placed on its screen.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Without a window manager a maximise request alone changes nothing.
        if (screen() != nullptr) setGeometry(screen()->availableGeometry());
        showMaximized();
      },
      Qt::QueuedConnection);
}

QString ViewerWindow::StatusText() const { return statusLabel_->text(); }

void ViewerWindow::SetStatus(const QString& text) { statusLabel_->setText(text); }

void ViewerWindow::ShowError(const QString& text) { QMessageBox::critical(this, kTitle, text); }

// currentRow is -1 when no row is selected.
bool ViewerWindow::HasSelection() const { return textureList_->count() > 0 && textureList_->currentRow() >= 0; }

void ViewerWindow::ClearView() {
  // Resetting shownImage_ makes SaveImage refuse until a later decode succeeds.
  picture_->SetImage({});
  shownImage_.reset();
  paletteStrip_->clear();
  SetStatus({});
}

void ViewerWindow::LoadDictionary() {
  {
    // Signals are blocked while clearing, filling and selecting so ShowTexture does not run
    // halfway through; it is called once at the end.
    const QSignalBlocker block(textureList_);
    textureList_->clear();
  }
  ClearView();
  entries_.clear();
  exportChecked_.clear();
  // -1 so the first decode of the new file does not count as the same texture and inherit the old
  // scroll position.
  shownIndex_ = -1;

  DictionaryListing listing;
  try {
    FileSource source(currentFile_);
    // Qualified because the member LoadDictionary hides the free function.
    listing = txdview::LoadDictionary(source);
  } catch (const std::exception& e) {
    ShowError(FromCoreText(e.what()));
    return;
  }
  const std::string fileName = FileNameOf(currentFile_);
  // A listing for another platform counts as zero textures for error texts and export flags;
  // listing.count still decides below whether a row gets selected.
  textureCount_ = listing.foreignPlatform ? 0 : listing.count;
  exportChecked_.assign(textureCount_, 0);
  setWindowTitle(FromCoreText(WindowCaption(fileName, listing)));
  entries_ = std::move(listing.entries);
  {
    const QSignalBlocker block(textureList_);
    for (const TextureEntry& entry : entries_) textureList_->addItem(FromCoreText(entry.listLine));
  }
  FitListToLines();
  // On a listing error the entries read so far stay in the list, with no row selected.
  if (!listing.error.empty()) {
    SetStatus("ERROR!");
    ShowError(FromCoreText(listing.error));
    return;
  }
  // With no textures no row is current, so HasSelection is false and saving and exporting do
  // nothing.
  if (listing.count == 0) {
    SetStatus(FromCoreText(EmptyDictionaryStatus(fileName)));
    return;
  }
  {
    const QSignalBlocker block(textureList_);
    textureList_->setCurrentRow(0);
  }
  ShowTexture();
}

// Reports decode errors in a message box.
void ViewerWindow::ShowTexture() { ShowCurrentTexture(true); }

// reportErrors is false only for the redraw after an export, where a failure stays silent.
void ViewerWindow::ShowCurrentTexture(bool reportErrors) {
  QScrollBar* h = imageScroll_->horizontalScrollBar();
  QScrollBar* v = imageScroll_->verticalScrollBar();
  // Another look at the same texture (alpha view, filter, reload) keeps the
  // part the user scrolled to.
  const bool sameTexture = HasSelection() && textureList_->currentRow() == shownIndex_;
  const QPoint scrolled(h->value(), v->value());
  // Reset before decoding so that after a failure no texture counts as shown, and the next attempt
  // does not restore the scroll position.
  shownIndex_ = -1;
  ClearView();
  if (!HasSelection()) return;
  // let the cleared areas repaint before the decode keeps the thread busy
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  QElapsedTimer timer;
  timer.start();

  const int index = textureList_->currentRow();
  DecodeOffsets offsets;
  // Re-enabled only after a successful decode, so after a failure the box stays disabled until a
  // later decode works.
  alphaViewBox_->setEnabled(false);
  try {
    FileSource source(currentFile_);
    // The file is opened again for each decode; the row index addresses entries_ because the list
    // rows were added from entries_ in order.
    offsets = DecodeTexture(source, entries_[static_cast<size_t>(index)], actions_.filter->isChecked(), texture_);
    const bool alphaView = alphaViewBox_->isChecked();
    const bool brighten = actions_.brightenAlphas->isChecked();
    // A 32-bit texture has no palette: its strip stays empty.
    if (actions_.showPalette->isChecked() && !texture_.DirectColour()) {
      paletteStrip_->setPixmap(QPixmap::fromImage(PaletteStripImage(texture_, alphaView, brighten)));
    }
    shownImage_ = MakeShownImage(texture_, alphaView, brighten);
    picture_->SetImage(ToQImage(*shownImage_));
  } catch (const std::exception& e) {
    // Also removes a palette strip drawn before the step that threw.
    ClearView();
    if (!reportErrors) return;
    // These two errors get a message naming the texture, its index and textureCount_.
    if (dynamic_cast<const ETextureDataPastEnd*>(&e) != nullptr ||
        dynamic_cast<const ETextureLayoutMismatch*>(&e) != nullptr) {
      // Shown like the listing's errors: which texture, and why it cannot be had.
      SetStatus("ERROR!");
      const TextureEntry& entry = entries_[static_cast<size_t>(index)];
      ShowError(
          FromCoreText(TextureErrorText(static_cast<size_t>(index), textureCount_, DisplayName(entry), e.what())));
    } else {
      ShowError(ErrorText(e));
    }
    return;
  }
  alphaViewBox_->setEnabled(true);
  shownIndex_ = index;
  if (sameTexture) {
    // The scroll box would size the view only at its next layout pass.
    picture_->resize(picture_->minimumSize().expandedTo(imageScroll_->viewport()->size()));
    // Restores the position saved before ClearView.
    h->setValue(scrolled.x());
    v->setValue(scrolled.y());
  }

  // The time covers decoding and drawing, written with the locale's decimal separator.
  const std::string seconds = FormatSeconds(timer.elapsed(), QLocale().decimalPoint().toStdString());
  SetStatus(FromCoreText(TextureLoadedStatus(static_cast<size_t>(index), seconds, offsets)));
}

// Widens the list (never narrows it) so every line shows its size and depth,
// up to half the screen: the picture keeps the larger part.
void ViewerWindow::FitListToLines() {
  const QFontMetrics metrics = textureList_->fontMetrics();
  int widest = 0;
  for (int i = 0; i < textureList_->count(); ++i) {
    widest = std::max(widest, metrics.horizontalAdvance(textureList_->item(i)->text()));
  }
  // The style's focus frame margin plus one pixel, on each side of the text.
  const int textMargins = 2 * (textureList_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
  const int needed =
      widest + textMargins + 2 * textureList_->frameWidth() + textureList_->verticalScrollBar()->sizeHint().width();
  const int screenWidth = screen() != nullptr ? screen()->availableGeometry().width() : 1024;
  // On a 1920-pixel screen, needed 700 gives min(700, max(258, 960)) = 700, and needed 1200 gives
  // 960; on a 400-pixel screen the cap is max(258, 200) = 258.
  const int target = std::min(needed, std::max(kListPanelWidth, screenWidth / 2));
  QList<int> sizes = splitter_->sizes();
  // A target no wider than the current list leaves the sizes alone.
  if (sizes.size() != 2 || target <= sizes[0]) return;
  const int total = sizes[0] + sizes[1];
  // The picture side keeps at least one pixel.
  splitter_->setSizes({target, std::max(1, total - target)});
}

void ViewerWindow::SetOpenedCaption() { setWindowTitle(FromCoreText(WindowCaption(FileNameOf(currentFile_)))); }

void ViewerWindow::OpenDictionary() {
  QFileDialog dialog(this, QString(), openFolder_, "GTA3 Texture Dictionaries (*.txd)");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::ReadOnly, false);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // The path is kept in native form, the form FileSource and FileNameOf use.
  currentFile_ = ToNativePath(dialog.selectedFiles().first());
  openFolder_ = dialog.directory().absolutePath();
  SetOpenedCaption();
  LoadDictionary();
}

void ViewerWindow::SaveImage() {
  if (!HasSelection()) return;
  const auto index = static_cast<size_t>(textureList_->currentRow());
  const TextureEntry& entry = entries_[index];
  // The name the mass export would write, without its extension (the chosen type adds it).
  std::string proposal =
      alphaViewBox_->isChecked() ? AlphaFileName(entry, index, saveFormat_) : ColourFileName(entry, index, saveFormat_);
  // Strips the extension; a 12-character name ending in a 4-character extension keeps its first 8
  // characters.
  proposal.resize(proposal.size() - std::string(FormatExtension(saveFormat_)).size());

  QFileDialog dialog(this, QString(), FromNativePath(DictionaryFolder(currentFile_)), SaveFilter());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.selectFile(FromNativePath(proposal));
  // The type chosen last time is offered again. A name typed without
  // extension gets the chosen type's one (and the overwrite question is
  // asked about that name).
  const QStringList filters = SaveFilter().split(";;");
  // The filter at the format's position is the format chosen last time.
  dialog.selectNameFilter(filters.value(static_cast<int>(saveFormat_)));
  // mid(1) drops the leading dot of the extension.
  dialog.setDefaultSuffix(QString(FormatExtension(saveFormat_)).mid(1));
  // A filter not found gives index -1, which clamps to 0, the first format.
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& filter) {
    const auto chosen = static_cast<ExportFormat>(std::max<qsizetype>(0, filters.indexOf(filter)));
    dialog.setDefaultSuffix(QString(FormatExtension(chosen)).mid(1));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();
  const auto format = static_cast<ExportFormat>(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
  // Remembered even when nothing ends up written.
  saveFormat_ = format;

  if (!shownImage_) {
    // After a failed decode there is nothing to save, whatever the format.
    QMessageBox::information(this, kTitle, "No texture is shown, so no file was written.");
    return;
  }
  if (const auto reason = NothingToExport(texture_)) {
    QMessageBox::information(this, kTitle, FromCoreText(*reason) + ", so no file was written.");
    return;
  }
  const bool brighten = actions_.brightenAlphas->isChecked();
  try {
    std::vector<uint8_t> bytes;
    // BMP and JPEG encode the picture as shown, alpha view and brightening included; TGA and PNG
    // encode from texture_ with the brighten option.
    switch (format) {
      case ExportFormat::Bmp: bytes = EncodeBmp(*shownImage_); break;
      case ExportFormat::Jpeg: bytes = EncodeJpeg(*shownImage_); break;
      case ExportFormat::Tga: bytes = EncodeTga(texture_, brighten); break;
      case ExportFormat::Png: bytes = EncodePng(texture_, brighten); break;
    }
    WriteFileBytes(ToNativePath(path), bytes);
  } catch (const std::exception& e) {
    ShowError(ErrorText(e));
  }
}

void ViewerWindow::ExportTextures() {
  if (!HasSelection()) return;
  std::vector<std::string> lines;
  for (const TextureEntry& entry : entries_) lines.push_back(entry.listLine);
  std::vector<uint8_t> checked;
  {
    // Scoped so the dialog is gone before the export runs.
    ExportDialog dialog(lines, currentFile_, this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The dialog and its questions may leave no window active: the list takes the keys again.
    activateWindow();
    textureList_->setFocus(Qt::OtherFocusReason);
    if (!accepted) return;
    checked = dialog.CheckedFlags();
    exportSettings_ = dialog.Settings();
  }
  std::copy(checked.begin(), checked.end(), exportChecked_.begin());
  RunExport(checked, exportSettings_);
}

void ViewerWindow::RunExport(const std::vector<uint8_t>& checked, const ExportSettings& settings) {
  // texture_ is handed to the export as its work buffer, so the view is cleared first and drawn
  // again afterwards.
  ClearView();
  ExportResult result;
  try {
    // The busy cursor ends with the try block, before any error box.
    BusyCursor busy;
    FileSource source(currentFile_);
    const auto ask = [this](const std::string& path) {
      QGuiApplication::restoreOverrideCursor();
      const auto answer =
          QMessageBox::question(this, "Overwrite existing file?", FromNativePath(path) + "\nalready exists! Overwrite?",
                                QMessageBox::Yes | QMessageBox::No);
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
      return answer == QMessageBox::Yes;
    };
    result = txdview::ExportTextures(source, entries_, checked, settings, ask, texture_);
  } catch (const std::exception& e) {
    // the run ends here; files already written stay
    ShowError(ErrorText(e));
    return;
  }
  // A write error stops the run's report here, without redrawing the texture.
  if (!result.writeError.empty()) {
    ShowError(FromCoreText(result.writeError));
    return;
  }
  // The selected texture again; if it cannot be shown the user heard so on selecting it.
  ShowCurrentTexture(false);
  // Textures that could not be exported, and files written under another
  // name, are named after the summary.
  SetStatus(FromCoreText(ExportSummaryLine(result.exported, entries_.size(), result.elapsedMs, settings.exportDir,
                                           QLocale().decimalPoint().toStdString()) +
                         SkippedNote(result.skipped) + RenamedNote(result.renamed)));
}

void ViewerWindow::SetImageStretched(bool stretched) {
  // Keeps the menu tick in step when SetZoom turns stretching off.
  actions_.stretch->setChecked(stretched);
  picture_->SetStretched(stretched);
  // Makes the scroll area lay out again for the picture's new size hint.
  picture_->updateGeometry();
  ShowZoom();
}

// Steps are relative to the picture's current zoom.
void ViewerWindow::ZoomBy(int steps) { SetZoom(picture_->Zoom() + steps); }

void ViewerWindow::SetZoom(int zoom) {
  if (actions_.stretch->isChecked()) SetImageStretched(false);
  // Keep the middle of what is visible in the middle.
  QScrollBar* h = imageScroll_->horizontalScrollBar();
  QScrollBar* v = imageScroll_->verticalScrollBar();
  const auto middle = [](const QScrollBar* bar) {
    // The visible middle as a fraction of the whole: value 100, page 200, maximum 300 give (100 +
    // 100) / 500 = 0.4; after zooming to maximum 800 the value becomes 0.4 × 1000 − 100 = 300.
    return (bar->value() + bar->pageStep() / 2.0) / std::max(1, bar->maximum() + bar->pageStep());
  };
  const double mx = middle(h), my = middle(v);
  picture_->SetZoom(zoom);
  // The scroll box would resize the view only at its next layout pass.
  picture_->resize(picture_->minimumSize().expandedTo(imageScroll_->viewport()->size()));
  h->setValue(static_cast<int>(mx * (h->maximum() + h->pageStep()) - h->pageStep() / 2.0));
  v->setValue(static_cast<int>(my * (v->maximum() + v->pageStep()) - v->pageStep() / 2.0));
  ShowZoom();
}

void ViewerWindow::ShowZoom() {
  zoomLabel_->setText(picture_->Stretched() ? QString("Stretched") : QString("Zoom %1\u00d7").arg(picture_->Zoom()));
}

void ViewerWindow::SetPaletteVisible(bool visible) { palettePanel_->setVisible(visible); }

void ViewerWindow::RegisterFileType() {
  const auto answer = QMessageBox::question(this, "Register File Type",
                                            "Do you want to associate Texpeek with the file extension .txd?",
                                            QMessageBox::Yes | QMessageBox::No);
  if (answer == QMessageBox::No) return;
  try {
    // Installs the association for this program's path and returns commands that refresh the
    // desktop's records.
    const auto refresh =
        InstallFileAssociation(DefaultAssociationFolders(), ToNativePath(QCoreApplication::applicationFilePath()));
    for (const auto& command : refresh) {
      // The first element is the program, the rest its arguments.
      const QString program = QStandardPaths::findExecutable(FromCoreText(command.front()));
      if (program.isEmpty()) continue;  // the desktop picks the files up at its next scan
      QStringList args;
      for (size_t i = 1; i < command.size(); ++i) args << FromNativePath(command[i]);
      // Waits for each command to finish before the next.
      QProcess::execute(program, args);
    }
  } catch (const std::exception& e) {
    ShowError(FromCoreText(e.what()));
  }
}

void ViewerWindow::ShowAbout() {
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

}  // namespace txdview
