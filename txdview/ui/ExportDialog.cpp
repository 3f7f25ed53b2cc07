/*
 * The mass-extract dialog: it fills a checkable list with every texture line (all ticked),
 * prefills the destination with the dictionary's folder, ticks every option box and offers the
 * export formats, then lays these out and fixes the window size. The All, None and Invert buttons
 * only change check states, and Browse only rewrites the destination field. ConfirmExport turns
 * the field into a folder, may append the sub directory, offers to create a missing folder, and
 * only when a folder exists copies the boxes into settings_ and accepts, after which the caller
 * reads CheckedFlags and Settings.
 */
#include "txdview/ui/ExportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "txdview/ui/QtImages.h"

namespace txdview {

namespace {

// Every option starts ticked; the boxes are read only when Export is confirmed.
QCheckBox* TickedBox(const QString& caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setChecked(true);
  return box;
}

}  // namespace

ExportDialog::ExportDialog(const std::vector<std::string>& listLines, const std::string& currentFile, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  // The folder is kept as file system bytes beside the text first shown, so ConfirmExport can tell
  // an unedited field and use these exact bytes.
  dictionaryFolder_ = DictionaryFolder(currentFile);
  dictionaryFolderText_ = FromNativePath(dictionaryFolder_);
  setWindowTitle("Texpeek - Mass Extract");

  auto* listLabel = new QLabel("Choose the textures you want to extract:", this);
  textureList_ = new QListWidget(this);
  for (const std::string& line : listLines) {
    auto* item = new QListWidgetItem(FromCoreText(line), textureList_);
    // Each line becomes a checkable item and starts ticked, so by default the whole dictionary is
    // exported.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  // The first row is made current only when there is one, so an empty list gets no selection.
  if (textureList_->count() > 0) textureList_->setCurrentRow(0);
  checkAllButton_ = new QPushButton("&All", this);
  checkNoneButton_ = new QPushButton("&None", this);
  invertButton_ = new QPushButton("&Invert", this);
  listLabel->setBuddy(textureList_);

  auto* destinationLabel = new QLabel("Destination directory:", this);
  destinationEdit_ = new QLineEdit(dictionaryFolderText_, this);
  destinationLabel->setBuddy(destinationEdit_);
  browseButton_ = new QPushButton("...", this);
  browseButton_->setFixedWidth(32);

  subDirName_ = SubDirName(currentFile);
  // The caption shows the name decoded for display, while subDirName_ keeps the bytes that
  // ConfirmExport appends to the folder.
  subDirBox_ = TickedBox("Create sub directory \"/" + FromNativePath(subDirName_) + "/\"", this);
  exportAlphasBox_ = TickedBox("Export alphas if available", this);
  overwriteBox_ = TickedBox("Overwrite existing files", this);
  filterBox_ = TickedBox("Enable texture filter", this);
  brightenBox_ = TickedBox("Enable alpha brightening", this);

  auto* formatLabel = new QLabel("Export as...", this);
  formatBox_ = new QComboBox(this);
  // The combo entries follow ExportFormat's numbering from 0, which lets ConfirmExport cast the
  // current index straight back to a format.
  for (int i = 0; i < kExportFormatCount; ++i) formatBox_->addItem(FormatCaption(static_cast<ExportFormat>(i)));
  formatBox_->setCurrentIndex(0);
  formatLabel->setBuddy(formatBox_);

  exportButton_ = new QPushButton("&Export", this);
  exportButton_->setDefault(true);
  cancelButton_ = new QPushButton("&Cancel", this);

  auto* listButtons = new QVBoxLayout;
  listButtons->addWidget(checkAllButton_);
  listButtons->addWidget(checkNoneButton_);
  listButtons->addWidget(invertButton_);
  listButtons->addStretch();
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(textureList_, 1);
  listRow->addLayout(listButtons);

  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(destinationEdit_, 1);
  pathRow->addWidget(browseButton_);

  auto* formatRow = new QHBoxLayout;
  formatRow->addWidget(formatLabel);
  formatRow->addWidget(formatBox_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(exportButton_);
  buttons->addWidget(cancelButton_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(listLabel);
  layout->addLayout(listRow, 1);
  layout->addWidget(destinationLabel);
  layout->addLayout(pathRow);
  for (QCheckBox* box : {subDirBox_, exportAlphasBox_, overwriteBox_, filterBox_, brightenBox_}) layout->addWidget(box);
  layout->addLayout(formatRow);
  layout->addLayout(buttons);
  // The list's minimum width must be set before the fixed size is taken, because sizeHint only
  // then includes the wide list.
  FitListToLines();
  // Sized once to what it shows: no size to change, so window managers
  // offer no maximise button either.
  setFixedSize(std::max(420, sizeHint().width()), std::max(520, sizeHint().height()));

  connect(checkAllButton_, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
  connect(checkNoneButton_, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
  connect(invertButton_, &QPushButton::clicked, this, &ExportDialog::InvertChecks);
  connect(browseButton_, &QPushButton::clicked, this, &ExportDialog::BrowseDestination);
  connect(exportButton_, &QPushButton::clicked, this, &ExportDialog::ConfirmExport);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// Every line shows whole: the list is as wide as its longest line, up to
// most of the screen; longer lines scroll sideways.
void ExportDialog::FitListToLines() {
  int widest = 0;
  for (int i = 0; i < textureList_->count(); ++i) {
    // The widest line's width is taken from each item's own size hint, as the list would lay it
    // out.
    widest = std::max(widest, textureList_->sizeHintForIndex(textureList_->model()->index(i, 0)).width());
  }
  // The room for both frame edges and a vertical scroll bar is added so the scroll bar never
  // covers a line's end; for a widest line of 300, a frame of 1 and a bar of 15 this needs 317.
  const int needed = widest + 2 * textureList_->frameWidth() + textureList_->verticalScrollBar()->sizeHint().width();
  // The parent's screen is used when there is a parent, since the dialog opens over it; 1024
  // stands in when no screen is known.
  const QScreen* shown = parentWidget() != nullptr ? parentWidget()->screen() : screen();
  const int screenWidth = shown != nullptr ? shown->availableGeometry().width() : 1024;
  // For a 1920-wide screen and an 80-wide button column this gives 1728 - 80 = 1648.
  const int room = screenWidth * 9 / 10 - checkAllButton_->sizeHint().width();
  // The list is never made narrower than a minimum it already has, and lines wider than the room
  // scroll sideways.
  textureList_->setMinimumWidth(std::max(textureList_->minimumWidth(), std::min(needed, room)));
}

// One byte per row in list order: 1 for a ticked row, 0 for any other state.
std::vector<uint8_t> ExportDialog::CheckedFlags() const {
  std::vector<uint8_t> flags(static_cast<size_t>(textureList_->count()));
  for (int i = 0; i < textureList_->count(); ++i) {
    flags[static_cast<size_t>(i)] = textureList_->item(i)->checkState() == Qt::Checked;
  }
  return flags;
}

void ExportDialog::SetAllChecked(bool checked) {
  for (int i = 0; i < textureList_->count(); ++i) {
    textureList_->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
}

void ExportDialog::InvertChecks() {
  for (int i = 0; i < textureList_->count(); ++i) {
    QListWidgetItem* item = textureList_->item(i);
    // Each item flips on its own, so mixed ticks stay mixed but swapped.
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
}

QString ExportDialog::BrowseForDirectory(const QString& startFolder) {
  // An empty string comes back when the user cancels the folder chooser.
  return QFileDialog::getExistingDirectory(this, "Choose destination directory:", startFolder,
                                           QFileDialog::ShowDirsOnly);
}

void ExportDialog::BrowseDestination() {
  const QString typed = destinationEdit_->text();
  // Browsing starts at the typed folder when it exists, otherwise at the dictionary's folder.
  const QString start = QFileInfo(typed).isDir() ? typed : dictionaryFolderText_;
  const QString chosen = BrowseForDirectory(start);
  // Cancelling leaves the field as it was; a chosen folder is shown with the platform's
  // separators.
  if (!chosen.isEmpty()) destinationEdit_->setText(QDir::toNativeSeparators(chosen));
}

void ExportDialog::ConfirmExport() {
  const QString typed = destinationEdit_->text();
  // An unchanged field uses the stored bytes, so a folder name that is not valid text survives;
  // edited text is converted to file system bytes first.
  std::string dir = NormalizeExportDir(typed == dictionaryFolderText_ ? dictionaryFolder_ : ToNativePath(typed));
  if (dir.empty()) {
    // An empty folder would mean the working folder, wherever that is.
    QMessageBox::warning(this, "Texpeek", "Please choose a destination directory!");
    destinationEdit_->setFocus();
    return;
  }
  if (subDirBox_->isChecked()) dir += subDirName_ + "/";

  std::error_code ec;
  // The error_code overloads report problems instead of throwing; any error counts as "not a
  // directory".
  if (!std::filesystem::is_directory(dir, ec)) {
    const auto answer = QMessageBox::question(this, "Create Directory",
                                              FromNativePath(dir) + "\ndoes not exist.\nDo you want to create it?",
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
      std::filesystem::create_directories(dir, ec);
      // A folder is only accepted if it exists afterwards, whether or not an error code was set.
      if (ec || !std::filesystem::is_directory(dir, ec)) {
        QMessageBox::critical(this, "Texpeek", "Directory cannot be created!");
      }
    }
  }
  // Declining, or a failed creation, ends here: the dialog stays open for another folder.
  if (!std::filesystem::is_directory(dir, ec)) return;

  // settings_ is written only here, right before accept, so Settings() holds defaults on any other
  // path.
  settings_.exportDir = dir;
  settings_.exportAlphas = exportAlphasBox_->isChecked();
  settings_.overwriteFiles = overwriteBox_->isChecked();
  settings_.exportFilter = filterBox_->isChecked();
  settings_.exportBrighten = brightenBox_->isChecked();
  settings_.format = static_cast<ExportFormat>(formatBox_->currentIndex());
  accept();
}

}  // namespace txdview
