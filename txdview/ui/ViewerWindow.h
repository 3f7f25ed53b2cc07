#pragma once

#include <QMainWindow>

#include <optional>
#include <string>
#include <vector>

#include "txdview/core/ExportFormat.h"
#include "txdview/core/ExportRun.h"
#include "txdview/core/ShownImage.h"
#include "txdview/core/TextureDecoder.h"
#include "txdview/core/TextureEntry.h"

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QScrollArea;
class QSplitter;
class QWidget;

namespace txdview {

class ImageView;

// The menu commands of the viewer window.
struct ViewerActions {
  // File
  QAction* open = nullptr;
  QAction* saveImage = nullptr;
  QAction* exportTextures = nullptr;
  QAction* exit = nullptr;
  // Options
  QAction* reload = nullptr;
  QAction* stretch = nullptr;
  QAction* zoomIn = nullptr;
  QAction* zoomOut = nullptr;
  QAction* actualSize = nullptr;
  QAction* filter = nullptr;
  QAction* brightenAlphas = nullptr;
  QAction* showPalette = nullptr;
  QAction* registerFileType = nullptr;
  // Help
  QAction* about = nullptr;
};

// The viewer window: texture list, palette strip, picture and exports.
class ViewerWindow : public QMainWindow {
  Q_OBJECT
 public:
  // arguments: the command line without the program name, in the file
  // system's bytes.
  explicit ViewerWindow(const std::vector<std::string>& arguments, QWidget* parent = nullptr);

  void LoadDictionary();
  void ShowTexture();

  // The open dictionary's path in the file system's bytes.
  const std::string& CurrentFile() const { return currentFile_; }
  QString StatusText() const;

  const ViewerActions& Actions() const { return actions_; }
  QListWidget* TextureList() const { return textureList_; }
  QWidget* PalettePanel() const { return palettePanel_; }
  QLabel* PaletteStrip() const { return paletteStrip_; }
  QCheckBox* AlphaViewBox() const { return alphaViewBox_; }
  ImageView* Picture() const { return picture_; }
  QLabel* ZoomLabel() const { return zoomLabel_; }

 public slots:
  void OpenDictionary();
  void SaveImage();
  // Asks which textures go where, then writes them.
  void ExportTextures();
  void SetImageStretched(bool stretched);
  // Nearest-neighbour zoom, 1x to 8x; zooming ends stretching.
  void SetZoom(int zoom);
  void ZoomBy(int steps);
  void SetPaletteVisible(bool visible);
  void RegisterFileType();
  void ShowAbout();

 private:
  void OpenStartupFile(const std::vector<std::string>& arguments);
  void BuildLayout();
  void BuildMenus();
  void ClearView();
  void SetStatus(const QString& text);
  void SetOpenedCaption();
  void FitListToLines();
  void ShowZoom();
  void RunExport(const std::vector<uint8_t>& checked, const ExportSettings& settings);
  // reportErrors off: a texture that cannot be shown leaves the view empty
  // without a message (the user was told when selecting it).
  void ShowCurrentTexture(bool reportErrors);
  void ShowError(const QString& text);
  bool HasSelection() const;

  ViewerActions actions_;
  QListWidget* textureList_ = nullptr;
  QWidget* palettePanel_ = nullptr;  // holds the strip; hidden with the palette
  QLabel* paletteStrip_ = nullptr;
  QCheckBox* alphaViewBox_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QScrollArea* imageScroll_ = nullptr;
  ImageView* picture_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QLabel* zoomLabel_ = nullptr;

  std::string currentFile_;  // the file system's bytes: names need not be valid text
  QString openFolder_;
  uint32_t textureCount_ = 0;  // the header's count, for error texts
  std::vector<TextureEntry> entries_;
  std::vector<uint8_t> exportChecked_;
  ExportSettings exportSettings_;
  CurrentTexture texture_;
  std::optional<ShownImage> shownImage_;  // the picture of the image view, for saving
  int shownIndex_ = -1;                   // the list entry last shown; showing it again keeps the scroll position
  ExportFormat saveFormat_ = ExportFormat::Bmp;  // the type last chosen in the save dialog
};

}  // namespace txdview
