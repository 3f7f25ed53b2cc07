/*
 * Builds the mass export dialog: a checkable list of texture lines, all ticked at first, with
 * buttons to tick all, none or invert; a destination folder field with a browse button; five
 * option boxes, all ticked; and a format combo filled in ExportFormat order. Export turns the
 * field into an existing directory, creating it if the user agrees, then copies the options into
 * settings_ and accepts. The caller reads checkedFlags and exportSettings after exec returns
 * Accepted.
 */
#include "TForm2.h"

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
#include <QVBoxLayout>

#include <filesystem>

#include "QtImages.h"

namespace txd::ui {

namespace {

// Each option box starts ticked, so every new dialog opens with all options on.
QCheckBox* TickedBox(const QString& caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setChecked(true);
  return box;
}

}  // namespace

// CustomizeWindowHint drops the default window buttons, so this tool window keeps only its title
// and close button.
TForm2::TForm2(const std::vector<std::string>& listLines, const QString& currentFile, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      currentFile_(currentFile) {
  setWindowTitle("Texpeek - Mass Extract");

  Label1 = new QLabel("Choose the textures you want to extract:", this);
  clb = new QListWidget(this);
  // One checkable item per line, in order, so row i is listLines[i] and checkedFlags reports in
  // that same order.
  for (const std::string& line : listLines) {
    auto* item = new QListWidgetItem(FromCoreText(line), clb);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  // With no lines the list keeps no current row.
  if (clb->count() > 0) clb->setCurrentRow(0);
  Button1 = new QPushButton("&All", this);
  Button2 = new QPushButton("&None", this);
  Button3 = new QPushButton("&Invert", this);
  Label1->setBuddy(clb);

  Label2 = new QLabel("Destination directory:", this);
  // The field starts at the folder of the opened dictionary.
  edtPath = new QLineEdit(QFileInfo(currentFile).absolutePath(), this);
  Label2->setBuddy(edtPath);
  Button4 = new QPushButton("...", this);
  Button4->setFixedWidth(32);

  // The subfolder name comes from SubDirName on the dictionary path in native form; the caption
  // shows it between slashes.
  subDirName_ = FromNativePath(SubDirName(ToNativePath(currentFile)));
  cbx1 = TickedBox("Create sub directory \"/" + subDirName_ + "/\"", this);
  cbx2 = TickedBox("Export alphas if available", this);
  cbx3 = TickedBox("Overwrite existing files", this);
  cbx4 = TickedBox("Enable texture filter", this);
  cbx5 = TickedBox("Enable alpha brightening", this);

  Label3 = new QLabel("Export as...", this);
  cmbx = new QComboBox(this);
  // Rows follow ExportFormat numbering from 0, which lets Button5Click cast the current index
  // straight back to a format.
  for (int i = 0; i < kExportFormatCount; ++i) cmbx->addItem(FormatCaption(static_cast<ExportFormat>(i)));
  cmbx->setCurrentIndex(0);
  Label3->setBuddy(cmbx);

  Button5 = new QPushButton("&Export", this);
  Button5->setDefault(true);
  Button6 = new QPushButton("&Cancel", this);

  auto* listButtons = new QVBoxLayout;
  listButtons->addWidget(Button1);
  listButtons->addWidget(Button2);
  listButtons->addWidget(Button3);
  listButtons->addStretch();
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(clb, 1);
  listRow->addLayout(listButtons);

  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(edtPath, 1);
  pathRow->addWidget(Button4);

  auto* formatRow = new QHBoxLayout;
  formatRow->addWidget(Label3);
  formatRow->addWidget(cmbx, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button5);
  buttons->addWidget(Button6);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addLayout(listRow, 1);
  layout->addWidget(Label2);
  layout->addLayout(pathRow);
  for (QCheckBox* box : {cbx1, cbx2, cbx3, cbx4, cbx5}) layout->addWidget(box);
  layout->addLayout(formatRow);
  layout->addLayout(buttons);
  resize(420, 520);

  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm2::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TForm2::Button5Click);
  connect(Button6, &QPushButton::clicked, this, &QDialog::reject);
}

std::vector<uint8_t> TForm2::checkedFlags() const {
  // One byte per row, 1 when ticked and 0 otherwise; three rows with the middle one unticked give
  // {1, 0, 1}.
  std::vector<uint8_t> flags(static_cast<size_t>(clb->count()));
  for (int i = 0; i < clb->count(); ++i) flags[static_cast<size_t>(i)] = clb->item(i)->checkState() == Qt::Checked;
  return flags;
}

void TForm2::setAllChecked(bool checked) {
  for (int i = 0; i < clb->count(); ++i) clb->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TForm2::Button1Click() { setAllChecked(true); }

void TForm2::Button2Click() { setAllChecked(false); }

void TForm2::Button3Click() {
  for (int i = 0; i < clb->count(); ++i) {
    QListWidgetItem* item = clb->item(i);
    // Any state other than Checked becomes Checked.
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
}

QString TForm2::BrowseForDirectory(const QString& startFolder) {
  return QFileDialog::getExistingDirectory(this, "Choose destination directory:", startFolder,
                                           QFileDialog::ShowDirsOnly);
}

void TForm2::Button4Click() {
  const QString typed = edtPath->text();
  // Browsing starts in the typed folder if it exists, otherwise in the dictionary's folder.
  const QString start = QFileInfo(typed).isDir() ? typed : QFileInfo(currentFile_).absolutePath();
  const QString chosen = BrowseForDirectory(start);
  // A cancelled chooser returns an empty string and leaves the typed text as it was.
  if (!chosen.isEmpty()) edtPath->setText(QDir::toNativeSeparators(chosen));
}

void TForm2::Button5Click() {
  std::string dir = NormalizeExportDir(ToNativePath(edtPath->text()));
  if (dir.empty()) {
    // An empty folder would mean the working folder, wherever that is.
    QMessageBox::warning(this, "Texpeek", "Please choose a destination directory!");
    edtPath->setFocus();
    return;
  }
  // Appended only after the empty check, so ticking the box cannot turn an empty field into a
  // usable folder; the name goes straight onto dir with a trailing slash.
  if (cbx1->isChecked()) dir += ToNativePath(subDirName_) + "/";

  std::error_code ec;
  // A failing check counts as missing and leads to the create question.
  if (!std::filesystem::is_directory(dir, ec)) {
    const auto answer = QMessageBox::question(this, "Create Directory",
                                              FromNativePath(dir) + "\ndoes not exist.\nDo you want to create it?",
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
      std::filesystem::create_directories(dir, ec);
      // Either an error code or a path that is still no folder counts as failure, for instance
      // when a file of that name is in the way.
      if (ec || !std::filesystem::is_directory(dir, ec)) {
        QMessageBox::critical(this, "Texpeek", "Directory cannot be created!");
      }
    }
  }
  // Checked again after the question: a No or a failed creation returns here and leaves the dialog
  // open with its input.
  if (!std::filesystem::is_directory(dir, ec)) return;

  settings_.ExportDir = dir;
  settings_.ExportAlphas = cbx2->isChecked();
  settings_.OverwriteFiles = cbx3->isChecked();
  settings_.ExportFilter = cbx4->isChecked();
  settings_.ExportBrighten = cbx5->isChecked();
  // Relies on the combo rows matching ExportFormat values.
  settings_.Format = static_cast<ExportFormat>(cmbx->currentIndex());
  accept();
}

}  // namespace txd::ui
