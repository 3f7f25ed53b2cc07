#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "core/ExportRun.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace txd::ui {

// The mass export dialog: which textures, where to, and how.
class TForm2 : public QDialog {
  Q_OBJECT
 public:
  TForm2(const std::vector<std::string>& listLines, const QString& currentFile, QWidget* parent);

  // Valid after the dialog closed with OK.
  std::vector<uint8_t> checkedFlags() const;
  ExportSettings exportSettings() const { return settings_; }

  // Controls, named as the form's designer named them.
  QLabel* Label1;
  QListWidget* clb;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QLabel* Label2;
  QLineEdit* edtPath;
  QPushButton* Button4;
  QCheckBox* cbx1;
  QCheckBox* cbx2;
  QCheckBox* cbx3;
  QCheckBox* cbx4;
  QCheckBox* cbx5;
  QLabel* Label3;
  QComboBox* cmbx;
  QPushButton* Button5;
  QPushButton* Button6;

 private slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();

 private:
  void setAllChecked(bool checked);
  QString BrowseForDirectory(const QString& startFolder);

  QString currentFile_;
  QString subDirName_;
  ExportSettings settings_;
};

}  // namespace txd::ui
