/*
 * Lays out and paints pages of a hex-grid document on a printer or onto a QPicture. PrintSettings
 * holds the font and options for each grid as a child object, created on first use. PrintToCanvas
 * first runs a measuring pass over the full range to find how many lines fit a page, then renders
 * the requested page through RenderPage, which sizes the font to the printer, draws the header,
 * ruler, data lines and footer, and counts the lines. Page 0 only returns the page count. DrawLine
 * groups cells of the same look into runs and changes the pen and font only when they differ,
 * keeping recorded pictures small.
 */
#include "engine/widget/PagePrinter.h"

#include <QDate>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTime>
#include <cmath>

#include "engine/core/EngineErrors.h"
#include "engine/core/PrintHeaderText.h"
#include "engine/core/PrintPageMath.h"
#include "engine/core/Translation.h"

namespace engine {

namespace {

// Sets the alpha byte so that a 24-bit grid colour becomes an opaque QColor.
QColor ToQColor(Rgb c) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | c)); }
Rgb ToRgb(const QColor& c) { return static_cast<Rgb>(c.rgb() & 0xFFFFFFu); }
QString ToQString(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

constexpr const char* kInvalidPageIndex = "Invalid Page Index";

}  // namespace

// Prints at 8 points by default.
PrintSettings::PrintSettings(QObject* parent) : QObject(parent) {
  // Without Courier New the fixed-pitch font that is always there, rather
  // than whatever the system substitutes (which need not count as fixed
  // pitch, and then the Font dialog could not offer the font that prints).
  printFont_.setFamilies({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono")});
  printFont_.setStyleHint(QFont::TypeWriter);
  printFont_.setPointSize(8);
}

// Choosing a font explicitly turns off both the editor font and fit-to-width, so the chosen font
// is what prints.
void PrintSettings::SetPrintFont(const QFont& font) {
  printFont_ = font;
  useEditorFont_ = false;
  fitToWidth_ = false;
}

// One settings object per grid, found among the grid's direct children or created with the grid as
// its parent, so the grid owns it and it lasts as long as the grid.
PrintSettings& PrintSettings::Of(HexGridWidget& grid) {
  auto* settings = grid.findChild<PrintSettings*>(QString(), Qt::FindDirectChildrenOnly);
  if (!settings) settings = new PrintSettings(&grid);
  return *settings;
}

PagePrinter::PagePrinter(HexGridWidget& grid, QPagedPaintDevice& printer)
    : grid_(grid), printer_(printer), settings_(PrintSettings::Of(grid)) {}

QSize PagePrinter::PageSize() const { return {printer_.width(), printer_.height()}; }

PixelRect PagePrinter::MarginRect() const {
  // The margins are turned into a pixel rectangle using the printer's logical DPI and page size.
  return engine::MarginRect(settings_.options, printer_.logicalDpiX(), printer_.logicalDpiY(), printer_.width(),
                            printer_.height());
}

QFont PagePrinter::BaseFont() const {
  return settings_.UseEditorFontForPrinting() ? grid_.font() : settings_.PrintFont();
}

// Resolves colours the same way the screen widget does, but from the grid's palette at call time
// and into a fresh table.
ResolvedColors PagePrinter::Colors() const {
  const QPalette& pal = grid_.palette();
  const auto resolve = [&](ColorValue c) -> Rgb {
    if (!IsSystemColor(c)) return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    switch (static_cast<SystemColor>(c & 0xFF)) {
      case SystemColor::Window: return ToRgb(pal.color(QPalette::Base));
      case SystemColor::WindowText: return ToRgb(pal.color(QPalette::Text));
      case SystemColor::BtnFace: return ToRgb(pal.color(QPalette::Button));
      case SystemColor::BtnShadow: return ToRgb(pal.color(QPalette::Dark));
      case SystemColor::BtnHighlight: return ToRgb(pal.color(QPalette::Light));
    }
    return 0;
  };
  ResolvedColors out;
  for (int i = 0; i < GridColors::kCount; ++i) out.value[i] = resolve(grid_.Colors().Get(static_cast<GridColors::Role>(i)));
  out.fontColor = ToRgb(pal.color(QPalette::Text));
  return out;
}

QFont PagePrinter::LineFont(int cells, const PixelRect& rect) const {
  // The font is sized for the printer's resolution; a picture would
  // otherwise resolve it at screen resolution and print it tiny.
  const QFont base = BaseFont();
  const double dpi = printer_.logicalDpiY();
  // Converts points to printer pixels, rounding half to even and never going below 1 pixel; for
  // example, 8 pt at 300 dpi gives 33.3, which rounds to 33 px.
  const auto pixelsOf = [dpi](double pt) { return std::max(1, static_cast<int>(RoundHalfEven(pt * dpi / 72.0))); };
  QFont font = base;
  // Sets the font to this pixel size and returns the width of a full line of cells, measured as
  // 'w' times cells.
  const auto lineWidth = [&](int pixels) {
    font.setPixelSize(pixels);
    return static_cast<int64_t>(QFontMetrics(font).horizontalAdvance(QLatin1Char('w'))) * cells;
  };
  if (settings_.FitsPrintFontToWidth()) {
    // As large as the width allows, and never taller than the page.
    const int pixels = LargestFittingSize(pixelsOf(1), std::max(pixelsOf(1), rect.Height()), [&](int size) {
      return lineWidth(size) <= rect.Width() && QFontMetrics(font).height() <= rect.Height();
    });
    if (pixels == 0) throw EMPDatavisor(kNoRoomForLineMessage);
    font.setPixelSize(pixels);
    return font;
  }
  // A font given only in pixels is converted to points at 96 dpi; for example, 16 px gives 12 pt.
  double points = base.pointSizeF() > 0 ? base.pointSizeF() : base.pixelSize() * 72.0 / 96.0;
  while (lineWidth(pixelsOf(points)) > rect.Width() && points > 1) points -= 1;
  // Margins that leave no width for a line leave no room, like those that leave no height.
  if (lineWidth(pixelsOf(points)) > rect.Width()) throw EMPDatavisor(kNoRoomForLineMessage);
  return font;
}

// The character column uses the grid's translation and mask character, captured by value so the
// function does not depend on the grid's state later.
PrintLayout PagePrinter::Layout(const ResolvedColors& colors, const PrintFlags& flags) {
  const TranslationKind translation = grid_.Translation();
  const char16_t mask = grid_.MaskChar();
  return PrintLayout(
      grid_, colors, flags, [this](int64_t p) { return grid_.FormatOffset(p); },
      [translation, mask](uint8_t b) -> char16_t {
        const uint8_t ansi = ByteToDisplay(translation, b, 0);
        return IsNonDisplayable(ansi) ? mask : AnsiToUnicode(ansi);
      });
}

QFont PagePrinter::PrintedFont() {
  const ResolvedColors colors = Colors();
  const PrintLayout layout = Layout(colors, settings_.options.flags);
  const PrintRange range = layout.Range();
  // The data line for the start of the range gives the number of cells, which the font is sized
  // to.
  const int cells = static_cast<int>(layout.BuildDataLine(range.start, range.end).Size());
  QFont printed = BaseFont();
  double points = printed.pointSizeF();
  try {
    const QFont font = LineFont(cells, MarginRect());
    // The fitted pixel size is converted back to points at the printer's DPI; for example, 33 px
    // at 300 dpi gives 7.92 pt, which prints as 8.
    points = font.pixelSize() * 72.0 / printer_.logicalDpiY();
  } catch (const EMPDatavisor&) {
    // No line fits these margins: the font as it was given.
  }
  // QFontInfo reports the family the system actually chose, so the returned font names what will
  // print.
  const QFontInfo real(printed);
  printed.setFamily(real.family());
  printed.setStyleName(real.styleName());
  // Skipped when the size is not positive, as it is for a pixel-sized base font whose line did not
  // fit.
  if (points > 0) printed.setPointSize(std::max(1, static_cast<int>(std::lround(points))));
  return printed;
}

int64_t PagePrinter::PrintToCanvas(QPainter& painter, int64_t page, const PixelRect& rect) {
  // Page 0 asks for the count; a page above the count is rejected below.
  if (page < 0) throw EMPDatavisor(kInvalidPageIndex);
  DocumentBuffer::BusyScope busy(grid_);
  const ResolvedColors colors = Colors();
  const PrintLayout layout = Layout(colors, settings_.options.flags);
  // Lines per page are measured over the whole range, not the selection.
  PrintFlags measureFlags = layout.Flags();
  measureFlags.selectionOnly = false;
  // The measuring layout prints blanks, because only the line count matters in this pass.
  const PrintLayout measure(grid_, colors, measureFlags, [this](int64_t p) { return grid_.FormatOffset(p); },
                            [](uint8_t) { return u' '; });
  const int fit = RenderPage(painter, measure, rect, 1, 0, true);
  // A negative fit, from an empty document, means 0 pages; page 0 is then still accepted and
  // returns 0.
  const int64_t pages = fit < 0 ? 0 : layout.PageCount(layout.LinesPerPage(fit));
  if (page > pages) throw EMPDatavisor(kInvalidPageIndex);
  if (page == 0) return pages;
  // Rendering that draws no line is reported as a failure.
  if (RenderPage(painter, layout, rect, page, layout.LinesPerPage(fit), false) <= 0) {
    throw EMPDatavisor("Printing Failed");
  }
  return pages;
}

int PagePrinter::RenderPage(QPainter& painter, const PrintLayout& layout, const PixelRect& rect, int64_t page,
                            int64_t linesPerPage, bool measure) {
  // Returns -1 when the document is empty or the page starts past the end of the range, which
  // callers treat as nothing to print.
  if (grid_.DataSize() == 0) return -1;
  const PrintRange range = layout.Range();
  int64_t start = measure ? range.start : layout.PageStart(page, linesPerPage);
  if (start > range.end) return -1;
  const PrintColorMode mode = layout.ColorMode();
  PrintLine line = layout.BuildDataLine(start, range.end);

  painter.save();
  const QColor white(Qt::white);
  if (!measure) {
    // Paper is white unless colours print as backgrounds, when the whole rect takes the grid's
    // background colour.
    const QColor fill = mode == PrintColorMode::Background ? ToQColor(Colors()[GridColors::Role::Background]) : white;
    painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), fill);
  }

  try {
    font_ = LineFont(static_cast<int>(line.Size()), rect);
  } catch (...) {
    painter.restore();
    throw;
  }
  boldFont_ = font_;
  boldFont_.setBold(true);
  const QFontMetrics metrics(font_);
  cellWidth_ = metrics.horizontalAdvance(QLatin1Char('w'));
  const QFontMetrics boldMetrics(boldFont_);
  const QString probe = QStringLiteral("Wil.0@ ");
  // The font counts as fixed-pitch only if a mixed probe string is exactly as wide as that many
  // 'w' cells in both regular and bold; only then does DrawLine merge cells into runs.
  fixedPitch_ = metrics.horizontalAdvance(probe) == cellWidth_ * probe.size() &&
                boldMetrics.horizontalAdvance(probe) == cellWidth_ * probe.size();
  ascent_ = metrics.ascent();
  const int h = std::max(1, metrics.height());
  painter.setFont(font_);
  bold_ = false;
  // A value outside the 24-bit range never equals a real colour, so the first visible run always
  // sets the pen.
  penColor_ = 0x1000000;  // no colour yet

  // The page count is not known while measuring, so the header is expanded with 0 for it.
  const int64_t pageCount = measure ? 0 : layout.PageCount(linesPerPage);
  const QString header = ExpandedHeader(settings_.options.pageHeader, page, pageCount);
  const QString footer = ExpandedHeader(settings_.options.pageFooter, page, pageCount);
  PageFrame frame;
  frame.top = rect.top;
  frame.bottom = rect.bottom;
  frame.lineHeight = h;
  frame.header = !header.isEmpty();
  frame.footer = !footer.isEmpty();
  frame.ruler = layout.PrintsRuler();
  frame.backgroundMode = mode == PrintColorMode::Background;
  const QPen rule(mode == PrintColorMode::Background ? ToQColor(Colors().fontColor) : QColor(Qt::black));

  int y = rect.top;
  if (frame.header) {
    if (!measure) {
      DrawHeaderText(painter, header, rect, y, h);
      painter.setPen(rule);
      painter.drawLine(rect.left, y + h, rect.right, y + h);
      // The rule pen changed the painter's colour, so the cached pen is reset.
      penColor_ = 0x1000000;
    }
    // The header takes its own line and one blank line.
    y += 2 * h;
  }
  if (frame.ruler) {
    if (!measure) DrawLine(painter, layout, layout.BuildRulerLine(), rect.left, y, h, true);
    // A ruler takes one line with coloured backgrounds and one and a half lines otherwise, leaving
    // room for its underline.
    y += frame.backgroundMode ? h : 3 * h / 2;
  }
  const int fit = LinesThatFit(frame);
  int count = 0;
  while (count < fit) {
    if (!measure) DrawLine(painter, layout, line, rect.left, y, h, false);
    ++count;
    // Each line covers one grid row of bytes, and the loop stops once the next line would start
    // past the range end.
    start += grid_.BytesPerRow();
    if (start > range.end) break;
    if (measure && count >= fit) break;
    if (!measure) {
      // The beforeLine callback, when set, runs before each further line is built.
      if (beforeLine) beforeLine();
      line = layout.BuildDataLine(start, range.end);
    }
    y += h;
  }
  if (!measure && frame.footer) {
    // The footer sits on the last line of the rect, with its rule above it.
    const int fy = rect.bottom - h;
    DrawHeaderText(painter, footer, rect, fy, h);
    painter.setPen(rule);
    painter.drawLine(rect.left, fy, rect.right, fy);
  }
  painter.restore();
  return count;
}

void PagePrinter::DrawLine(QPainter& painter, const PrintLayout& layout, const PrintLine& line, int x, int y, int h,
                           bool ruler) {
  const PrintColorMode mode = layout.ColorMode();
  // Highlighted cells are emphasised only when the whole range is printed; with selectionOnly
  // every printed cell is selected, so emphasis would mark nothing.
  const bool emphasis = layout.Flags().selectionBold && !layout.Flags().selectionOnly;
  const bool underline = ruler && mode != PrintColorMode::Background;
  const int cellHeight = underline ? 3 * h / 2 : h;
  struct Look {
    Rgb text = 0;
    Rgb back = 0xFFFFFF;
    bool bold = false;
    bool operator==(const Look&) const = default;
  };
  // Monochrome always prints black on white; foreground mode turns white text black so it shows on
  // paper; background mode also keeps each cell's background.
  const auto lookOf = [&](const CellAttributes& a) {
    Look look;
    if (mode != PrintColorMode::Monochrome) {
      look.text = a.fontColor;
      if (mode == PrintColorMode::Background) {
        look.back = a.backColor;
      } else if (look.text == 0xFFFFFF) {
        look.text = 0;
      }
    }
    if (emphasis && a.highlight) {
      if (mode == PrintColorMode::Background) {
        // With coloured backgrounds a highlight inverts both colours; in the other modes it prints
        // in bold.
        look.text = Invert(look.text);
        look.back = Invert(look.back);
      } else {
        look.bold = true;
      }
    }
    return look;
  };
  // Cells of one look are drawn as one run; with a fixed-pitch font that
  // puts every character where its own cell would.
  size_t i = 0;
  while (i < line.Size()) {
    const Look look = lookOf(line.cells[i]);
    size_t end = i + 1;
    // Without a fixed-pitch font each cell is drawn on its own at its cell's x, so proportional
    // glyphs cannot drift out of the columns.
    if (fixedPitch_) {
      while (end < line.Size() && lookOf(line.cells[end]) == look) ++end;
    }
    const int count = static_cast<int>(end - i);
    const QRect cells(x, y, cellWidth_ * count, cellHeight);
    // White backgrounds are not filled except in background mode, where every cell is filled.
    if (mode == PrintColorMode::Background || look.back != 0xFFFFFF) painter.fillRect(cells, ToQColor(look.back));
    const QString text = QString::fromUtf16(line.text.data() + i, static_cast<qsizetype>(count));
    // Runs of spaces draw no text, so they change neither the pen nor the font.
    const bool visible = !text.trimmed().isEmpty();
    // A picture records every state change, so only real changes are made.
    if ((visible || underline) && look.text != penColor_) {
      penColor_ = look.text;
      painter.setPen(ToQColor(look.text));
    }
    if (visible && look.bold != bold_) {
      bold_ = look.bold;
      painter.setFont(bold_ ? boldFont_ : font_);
    }
    if (visible) painter.drawText(QPoint(x, y + ascent_), text);
    // The ruler underline is drawn one pixel below the line, inside the one and a half line cell
    // height.
    if (underline) painter.drawLine(x, y + h + 1, x + cellWidth_ * count, y + h + 1);
    x += cellWidth_ * count;
    i = end;
  }
}

void PagePrinter::DrawHeaderText(QPainter& painter, const QString& text, const PixelRect& rect, int y, int h) {
  // The text is split into left, centre and right parts, each drawn aligned in the same band;
  // empty parts are skipped.
  const HeaderParts parts = SplitHeaderText(text.toStdString());
  painter.save();
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setPen(Qt::black);
  const QRect band(rect.left, y, rect.Width(), h);
  const auto draw = [&](const std::string& part, Qt::Alignment align) {
    if (!part.empty()) painter.drawText(band, static_cast<int>(align | Qt::AlignTop | Qt::TextDontClip), ToQString(part));
  };
  draw(parts.left, Qt::AlignLeft);
  draw(parts.center, Qt::AlignHCenter);
  draw(parts.right, Qt::AlignRight);
  painter.restore();
}

QString PagePrinter::ExpandedHeader(const std::string& text, int64_t page, int64_t pageCount) const {
  // An empty template gives an empty string, and RenderPage then reserves no header or footer
  // space.
  if (text.empty()) return {};
  HeaderFacts f;
  f.translationShortName = TranslationShortName(grid_.Translation(), grid_.UnicodeChars(), grid_.UnicodeBigEndian());
  f.translationLongName = TranslationLongName(grid_.Translation(), grid_.UnicodeChars(), grid_.UnicodeBigEndian());
  f.fullFileName = grid_.FileName();
  f.fileName = BaseFileName(grid_.FileName());
  f.page = page;
  f.pageCount = pageCount;
  const QLocale locale;
  // The date and time come from the default locale at the moment the page is rendered.
  f.date = locale.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
  f.time = locale.toString(QTime::currentTime(), QLocale::LongFormat).toStdString();
  return ToQString(ExpandHeaderText(text, f));
}

std::unique_ptr<QPicture> PagePrinter::MakePageImage(int64_t page) {
  auto picture = std::make_unique<QPicture>();
  const QSize size = PageSize();
  // The bounding rect is set to the full page so the picture keeps page coordinates even where the
  // content is smaller.
  picture->setBoundingRect(QRect(QPoint(0, 0), size));
  QPainter painter(picture.get());
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  try {
    PrintToCanvas(painter, page, MarginRect());
  } catch (...) {
    // The painter is ended before the exception leaves, so the picture is not left with an active
    // painter.
    painter.end();
    throw;
  }
  painter.end();
  return picture;
}

int64_t PagePrinter::PageCount() {
  // A throwaway picture provides a painter for the measuring pass; nothing is drawn to the
  // printer.
  QPicture picture;
  QPainter painter(&picture);
  const int64_t pages = PrintToCanvas(painter, 0, MarginRect());
  painter.end();
  return pages;
}

void PagePrinter::PrintPage(QPainter& printer, int64_t page) {
  // Page 0 means "count pages" to PrintToCanvas, so it and negative numbers are rejected here.
  if (page <= 0) throw EMPDatavisor(kInvalidPageIndex);
  // The page is drawn straight onto the printer in the same printer pixels
  // the picture records: a picture played onto a PDF writer comes out empty.
  printer.fillRect(QRect(QPoint(0, 0), PageSize()), Qt::white);
  PrintToCanvas(printer, page, MarginRect());
}

}  // namespace engine
