#pragma once

#include <QFont>
#include <QObject>
#include <QPicture>
#include <functional>
#include <memory>

#include "engine/core/PrintLayout.h"
#include "engine/core/PrintOptions.h"
#include "engine/widget/HexGridWidget.h"

class QPagedPaintDevice;
class QPainter;

namespace engine {

// A control's print settings: the options and the print font. They live as
// long as the control and are not saved.
class PrintSettings : public QObject {
  Q_OBJECT

 public:
  explicit PrintSettings(QObject* parent = nullptr);

  PrintOptions options = PrintOptions::EditorDefaults();
  // The font printed when the control's own font is not used.
  const QFont& PrintFont() const { return printFont_; }
  // Also stops printing with the control's font, and prints at the font's
  // own size from then on.
  void SetPrintFont(const QFont& font);
  bool UseEditorFontForPrinting() const { return useEditorFont_; }
  void SetUseEditorFontForPrinting(bool value) { useEditorFont_ = value; }
  // Until a print font is chosen, the print font takes the size at which a
  // line fills the printable width.
  bool FitsPrintFontToWidth() const { return !useEditorFont_ && fitToWidth_; }

  // The settings of a control, made with the editor window's choices on first use.
  static PrintSettings& Of(HexGridWidget& grid);

 private:
  QFont printFont_;
  bool useEditorFont_ = false;
  bool fitToWidth_ = true;
};

// Prints a control's document as pages that look like its rows. Pages are
// recorded as pictures in printer pixels; the preview scales them, printing
// plays them onto the printer.
class PagePrinter {
 public:
  PagePrinter(HexGridWidget& grid, QPagedPaintDevice& printer);

  // The printable rectangle inside the margins, in printer pixels.
  PixelRect MarginRect() const;
  // Page 0 only counts; a page above 0 is drawn. Returns the page count.
  // Raises EMPDatavisor "Invalid Page Index" or "Printing Failed".
  int64_t PrintToCanvas(QPainter& painter, int64_t page, const PixelRect& rect);
  // The picture of a page, as large as the printable area.
  std::unique_ptr<QPicture> MakePageImage(int64_t page);
  int64_t PageCount();
  // Draws a page onto a painter that is open on the printer, like its picture.
  void PrintPage(QPainter& printer, int64_t page);
  // The size of the printable area in printer pixels.
  QSize PageSize() const;
  // The font the pages print in, sized in points: its real family and face
  // (what the font name resolved to) and the size the first line takes.
  QFont PrintedFont();


  // Runs before every printed line (a progress dialog lets its Cancel work there).
  std::function<void()> beforeLine;

 private:
  // Lines drawn (or that fit, when measuring); -1 with nothing to print.
  int RenderPage(QPainter& painter, const PrintLayout& layout, const PixelRect& rect, int64_t page,
                 int64_t linesPerPage, bool measure);
  void DrawLine(QPainter& painter, const PrintLayout& layout, const PrintLine& line, int x, int y, int h, bool ruler);
  void DrawHeaderText(QPainter& painter, const QString& text, const PixelRect& rect, int y, int h);
  QString ExpandedHeader(const std::string& text, int64_t page, int64_t pageCount) const;
  QFont BaseFont() const;
  // The font, in printer pixels, for a line of cells across the rectangle.
  // Raises EMPDatavisor when the line fits not even at 1 point.
  QFont LineFont(int cells, const PixelRect& rect) const;
  PrintLayout Layout(const ResolvedColors& colors, const PrintFlags& flags);
  ResolvedColors Colors() const;

  HexGridWidget& grid_;
  QPagedPaintDevice& printer_;
  PrintSettings& settings_;
  QFont font_;
  QFont boldFont_;
  int cellWidth_ = 1;
  bool fixedPitch_ = false;
  bool bold_ = false;
  Rgb penColor_ = 0;
  int ascent_ = 0;
};

}  // namespace engine
