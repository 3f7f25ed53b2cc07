#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "txdview/core/ExportRun.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace txdview {

// The mass export dialog: which textures, where to, and how.
class ExportDialog : public QDialog {
  Q_OBJECT
 public:
  // currentFile: the dictionary's path in the file system's bytes.
  ExportDialog(const std::vector<std::string>& listLines, const std::string& currentFile, QWidget* parent);

  // Valid after the dialog closed with OK.
  std::vector<uint8_t> CheckedFlags() const;
  ExportSettings Settings() const { return settings_; }

  QListWidget* TextureList() const { return textureList_; }
  QPushButton* CheckAllButton() const { return checkAllButton_; }
  QPushButton* CheckNoneButton() const { return checkNoneButton_; }
  QPushButton* InvertButton() const { return invertButton_; }
  QLineEdit* DestinationEdit() const { return destinationEdit_; }
  QPushButton* BrowseButton() const { return browseButton_; }
  QCheckBox* SubDirBox() const { return subDirBox_; }
  QCheckBox* ExportAlphasBox() const { return exportAlphasBox_; }
  QCheckBox* OverwriteBox() const { return overwriteBox_; }
  QCheckBox* FilterBox() const { return filterBox_; }
  QCheckBox* BrightenBox() const { return brightenBox_; }
  QComboBox* FormatBox() const { return formatBox_; }
  QPushButton* ExportButton() const { return exportButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }

 private slots:
  void InvertChecks();
  void BrowseDestination();
  // Checks the destination (creating it on request) and closes with its settings.
  void ConfirmExport();

 private:
  void SetAllChecked(bool checked);
  void FitListToLines();
  QString BrowseForDirectory(const QString& startFolder);

  QListWidget* textureList_;
  QPushButton* checkAllButton_;
  QPushButton* checkNoneButton_;
  QPushButton* invertButton_;
  QLineEdit* destinationEdit_;
  QPushButton* browseButton_;
  QCheckBox* subDirBox_;
  QCheckBox* exportAlphasBox_;
  QCheckBox* overwriteBox_;
  QCheckBox* filterBox_;
  QCheckBox* brightenBox_;
  QComboBox* formatBox_;
  QPushButton* exportButton_;
  QPushButton* cancelButton_;

  // The dictionary's folder as bytes and as first shown: an unedited field
  // means these bytes, even when they are not valid text.
  std::string dictionaryFolder_;
  QString dictionaryFolderText_;
  std::string subDirName_;  // file system bytes
  ExportSettings settings_;
};

}  // namespace txdview
