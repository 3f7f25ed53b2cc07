/*
 * Declares the viewer's main window: a texture list with a palette strip and an alpha checkbox
 * beside a scrolled ImageView, plus menu actions and a slot per action and control, named after it
 * with a Click suffix. The window keeps the open dictionary's path, the folder for the open
 * dialog, the parsed texture entries, export flags and settings, and the decoded texture, so its
 * slots all work on one loaded dictionary.
 */
#pragma once

#include <QMainWindow>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

#include "core/ExportRun.h"
#include "core/IndexedImage.h"
#include "core/TextureDecoder.h"
#include "core/TextureEntry.h"

// Forward declarations are enough because the class holds only pointers to these widgets, which
// keeps the Qt widget headers out of every file that includes this one.
class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QScrollArea;
class QWidget;

namespace txd::ui {

// Declared here rather than included, since only a pointer to it is stored.
class ImageView;

// The viewer window: texture list, palette strip, picture and exports.
class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // arguments: the command line without the program name.
  explicit TForm1(const QStringList& arguments, QWidget* parent = nullptr);

  void LoadDictionary();
  void ShowTexture();

  // Returns a reference into the window, valid while the window lives and until CurrentFile is
  // assigned again.
  const QString& currentFile() const { return CurrentFile; }
  QString statusText() const;

  // Controls and menu items, named as the form's designer named them.
  QListWidget* lb;
  QWidget* Panel2;
  QLabel* ImgPal;
  QCheckBox* cbxAlpha;
  QScrollArea* sbx;
  ImageView* Image1;
  QLabel* status;
  QAction* Open1;
  QAction* SaveImage1;
  QAction* AllTexturesinfile1;
  QAction* Exit1;
  QAction* Reload1;
  QAction* Stretch1;
  QAction* EnableFilter1;
  QAction* ba1;
  QAction* ShowPalette1;
  QAction* RegisterFileType1;
  QAction* About1;

 public slots:
  void Open1Click();
  void Exit1Click();
  void SaveImage1Click();
  void AllTexturesinfile1Click();
  void Reload1Click();
  void Stretch1Click();
  void EnableFilter1Click();
  void ba1Click();
  void ShowPalette1Click();
  void RegisterFileType1Click();
  void About1Click();
  void lbClick();
  void cbxAlphaClick();

 private:
  void FormCreate(const QStringList& arguments);
  void buildLayout();
  void buildMenus();
  void clearView();
  void setStatus(const QString& text);
  void setOpenedCaption();
  void ExportTextures(const std::vector<uint8_t>& checked, const ExportSettings& settings);
  void RegisterFileType();
  void showError(const QString& text);
  bool hasSelection() const;

  QString CurrentFile;
  QString openFolder_;
  std::vector<TextureEntry> entries_;
  std::vector<uint8_t> ExportChecked;
  ExportSettings ExportSettings_;
  CurrentTexture CurrentTexture_;
  std::optional<IndexedImage> shownImage_;  // the picture of Image1, for saving
};

}  // namespace txd::ui
