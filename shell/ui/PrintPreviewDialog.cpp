/*
 * Builds the print preview dialog, which edits a grid's shared print settings while showing one
 * page as it will print, and hands the chosen pages to a print job. Each control's signal handler
 * writes its value into settings_ and calls Refresh, which recounts pages and refreshes the
 * controls (UpdateControls), redraws the shown page into picture_ (RenderPreviewPage), then scales
 * that picture into the preview label (ShowPreviewPage). Code that sets controls itself raises
 * updating_ through UpdatingScope, so the handlers ignore the signals it causes. Printing goes
 * through the replaceable chooseOutput and printRange hooks, and all dialogs share one printer
 * from SharedPrinter.
 */
#include "shell/ui/PrintPreviewDialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "engine/widget/PagePrinter.h"
#include "shell/ui/PrintProgressDialog.h"

namespace shell {

namespace {

// Returns the same pointer it was given, so a widget can be created, named and assigned in one
// expression.
template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// What the font dialog lets the user change: an OK that changed none of it changes nothing.
bool SameLook(const QFont& a, const QFont& b) {
  // QFontInfo describes the font actually resolved, so a requested family that falls back to
  // another face is compared by the face that prints.
  const QFontInfo x(a);
  const QFontInfo y(b);
  return x.family() == y.family() && x.styleName() == y.styleName() && a.pointSize() == b.pointSize() &&
         a.underline() == b.underline() && a.strikeOut() == b.strikeOut();
}

// Clears a flag for the length of a scope, also on an error.
struct UpdatingScope {
  // Sets the flag to true while the scope lives; the destructor sets it false, also when an
  // exception unwinds the scope.
  explicit UpdatingScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~UpdatingScope() { flag_ = false; }
  bool& flag_;
};

}  // namespace

QPrinter& SharedPrinter() {
  // Built on the first call and never destroyed, so a page setup made in one preview is still
  // there in the next.
  static QPrinter* printer = [] {
    auto* p = new QPrinter(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty()) p->setOutputFormat(QPrinter::PdfFormat);
    return p;
  }();
  return *printer;
}

PrintPreviewDialog::PrintPreviewDialog(engine::HexGridWidget& grid, QPrinter& printer, QWidget* parent)
    : QDialog(parent), grid_(grid), printer_(printer), settings_(engine::PrintSettings::Of(grid)) {
  setObjectName(QStringLiteral("dlg_hex_Preview"));
  setWindowTitle(tr("Print"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  setMinimumSize(600, 470);
  resize(900, 650);

  // Top bar.
  auto* top = new QHBoxLayout;
  pageLabel_ = Named(new QLabel(tr("Page:"), this), "lbPage");
  page_ = Named(new QSpinBox(this), "udPage");
  // The range starts at one page; UpdateControls raises the maximum once the real page count is
  // known.
  page_->setRange(1, 1);
  page_->setWrapping(false);
  page_->findChild<QLineEdit*>()->setObjectName(QStringLiteral("edPage"));
  // With the text read-only, the page changes only by stepping, so it always stays within the
  // range.
  page_->findChild<QLineEdit*>()->setReadOnly(true);
  pageCount_ = Named(new QLabel(tr("of %1").arg(1), this), "lbPageNum");
  zoom_ = Named(new QSpinBox(this), "udZoom");
  zoom_->setRange(50, 500);
  zoom_->setSingleStep(50);
  zoom_->setValue(100);
  zoom_->setWrapping(false);
  zoom_->findChild<QLineEdit*>()->setObjectName(QStringLiteral("edZoom"));
  zoom_->findChild<QLineEdit*>()->setReadOnly(true);
  auto* setup = Named(new QPushButton(tr("Setup"), this), "btnSetup");
  auto* print = Named(new QPushButton(tr("Print"), this), "Button1");
  auto* close = Named(new QPushButton(tr("Close"), this), "Button2");
  top->addWidget(pageLabel_);
  top->addWidget(page_);
  top->addWidget(pageCount_);
  top->addSpacing(16);
  top->addWidget(new QLabel(tr("Zoom"), this));
  top->addWidget(zoom_);
  top->addStretch();
  top->addWidget(setup);
  top->addWidget(print);
  top->addWidget(close);

  // Left panel.
  auto* left = new QVBoxLayout;
  auto* range = new QGroupBox(tr("Print:"), this);
  auto* rangeLayout = new QVBoxLayout(range);
  allPages_ = Named(new QRadioButton(tr("All pages"), range), "rbPrintAllPages");
  currentPage_ = Named(new QRadioButton(tr("Current page"), range), "rbPrintCurrentPage");
  selection_ = Named(new QRadioButton(tr("Selection"), range), "rbPrintSelection");
  currentView_ = Named(new QRadioButton(tr("Editor view"), range), "rbPrintCurrentView");
  allPages_->setChecked(true);
  // Stays disabled until showEvent finds a selection in the grid.
  selection_->setEnabled(false);
  for (QRadioButton* b : {allPages_, currentPage_, selection_, currentView_}) rangeLayout->addWidget(b);
  auto* margins = new QGroupBox(tr("Margins (Millimeters):"), this);
  auto* marginGrid = new QGridLayout(margins);
  marginTop_ = Named(new QLineEdit(margins), "edMarginTop");
  marginLeft_ = Named(new QLineEdit(margins), "edMarginLeft");
  marginRight_ = Named(new QLineEdit(margins), "edMarginRight");
  marginBottom_ = Named(new QLineEdit(margins), "edMarginBottom");
  for (QLineEdit* e : {marginTop_, marginLeft_, marginRight_, marginBottom_}) e->setMaximumWidth(50);
  auto* square = new QFrame(margins);
  square->setFrameShape(QFrame::Box);
  square->setFixedSize(40, 40);
  marginGrid->addWidget(marginTop_, 0, 1);
  marginGrid->addWidget(marginLeft_, 1, 0);
  marginGrid->addWidget(square, 1, 1, Qt::AlignCenter);
  marginGrid->addWidget(marginRight_, 1, 2);
  marginGrid->addWidget(marginBottom_, 2, 1);
  colors_ = Named(new QCheckBox(tr("Print colors"), this), "cbColors");
  back_ = Named(new QCheckBox(tr("Use background color"), this), "cbBack");
  selBold_ = Named(new QCheckBox(tr("Selection printed bold"), this), "cbSelBold");
  auto* font = Named(new QPushButton(tr("Font..."), this), "Button3");
  header_ = Named(new QLineEdit(this), "edPageHeader");
  footer_ = Named(new QLineEdit(this), "edPageFooter");
  left->addWidget(range);
  left->addWidget(margins);
  left->addWidget(colors_);
  auto* indent = new QHBoxLayout;
  indent->addSpacing(16);
  indent->addWidget(back_);
  left->addLayout(indent);
  left->addWidget(selBold_);
  left->addWidget(font, 0, Qt::AlignLeft);
  left->addWidget(new QLabel(tr("Page Header:"), this));
  left->addWidget(header_);
  left->addWidget(new QLabel(tr("Page Footer:"), this));
  left->addWidget(footer_);
  left->addStretch();
  auto* leftPanel = new QWidget(this);
  leftPanel->setLayout(left);
  leftPanel->setFixedWidth(210);

  // Preview area.
  scroll_ = Named(new QScrollArea(this), "sbPreview");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setBackgroundRole(QPalette::Dark);
  image_ = Named(new QLabel, "imgPreview");
  image_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* holder = new QWidget;
  auto* holderLayout = new QVBoxLayout(holder);
  holderLayout->setContentsMargins(8, 8, 8, 8);
  holderLayout->addWidget(image_, 0, Qt::AlignLeft | Qt::AlignTop);
  holderLayout->addStretch();
  scroll_->setWidget(holder);
  scroll_->setWidgetResizable(true);

  auto* body = new QHBoxLayout;
  body->addWidget(leftPanel);
  body->addWidget(scroll_, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top);
  outer->addLayout(body, 1);

  // Default hooks; code that holds the dialog may replace them before exec, for example to print
  // without the progress dialog.
  chooseOutput = [this](QPrinter& p) { return ChooseOutputDefault(p); };
  printRange = [this](int64_t first, int64_t last) { PrintPageRange(grid_, printer_, first, last, parentWidget()); };

  for (QRadioButton* b : {allPages_, currentPage_, selection_, currentView_}) {
    connect(b, &QRadioButton::clicked, this, [this] {
      if (updating_) return;
      FlagsFromRadios();
      Refresh();
    });
  }
  connect(colors_, &QCheckBox::clicked, this, [this](bool on) {
    if (updating_) return;
    settings_.options.flags.monochrome = !on;
    Refresh();
  });
  connect(back_, &QCheckBox::clicked, this, [this](bool on) {
    if (updating_) return;
    settings_.options.flags.useBackgroundColor = on;
    Refresh();
  });
  connect(selBold_, &QCheckBox::clicked, this, [this](bool on) {
    if (updating_) return;
    settings_.options.flags.selectionBold = on;
    Refresh();
  });
  for (QLineEdit* e : {header_, footer_}) {
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (updating_) return;
      settings_.options.pageHeader = header_->text().toStdString();
      settings_.options.pageFooter = footer_->text().toStdString();
      Refresh();
    });
  }
  for (QLineEdit* e : {marginTop_, marginLeft_, marginRight_, marginBottom_}) {
    // Every keystroke tries the new margins at once; MarginChanged rolls them back when the page
    // cannot be laid out.
    connect(e, &QLineEdit::textChanged, this, [this, e] { MarginChanged(e); });
    // Left with text that is no number, the box shows its margin again.
    connect(e, &QLineEdit::editingFinished, this, [this, e] {
      if (updating_) return;
      // Clearing the modified mark lets UpdateControls replace text that is no number. Example: a
      // box left holding "-" fails toInt and, no longer modified, shows its margin again.
      e->setModified(false);
      UpdateControls();
    });
  }
  // Only the newly chosen page is drawn; the page count and controls are left as they are.
  connect(page_, &QSpinBox::valueChanged, this, [this] {
    if (updating_) return;
    try {
      RenderPreviewPage();
      ShowPreviewPage();
    } catch (const std::exception&) {
      // A page that cannot be drawn just stays blank.
    }
  });
  // Zoom only rescales the picture already drawn; nothing is rendered again.
  connect(zoom_, &QSpinBox::valueChanged, this, [this] { ShowPreviewPage(); });
  connect(font, &QPushButton::clicked, this, &PrintPreviewDialog::ChooseFont);
  connect(setup, &QPushButton::clicked, this, &PrintPreviewDialog::Setup);
  connect(print, &QPushButton::clicked, this, &PrintPreviewDialog::Print);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

PrintPreviewDialog::~PrintPreviewDialog() = default;

void PrintPreviewDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events come again after the dialog is hidden and restored; the setup below runs once.
  if (shown_) return;
  shown_ = true;
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  {
    // The stored flags choose the radios; selection-only applies only while the grid has a
    // selection.
    UpdatingScope scope(updating_);
    const engine::PrintFlags& f = settings_.options.flags;
    selection_->setEnabled(grid_.SelCount() > 0);
    if (selection_->isEnabled() && f.selectionOnly) selection_->setChecked(true);
    if (f.currentViewOnly) currentView_->setChecked(true);
  }
  Refresh();
  // The arrow keys zoom at once.
  zoom_->setFocus();
}

void PrintPreviewDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The preview is fitted to the scroll area, so a new dialog size needs a new scale.
  ShowPreviewPage();
}

void PrintPreviewDialog::FlagsFromRadios() {
  settings_.options.flags.selectionOnly = selection_->isChecked();
  settings_.options.flags.currentViewOnly = currentView_->isChecked();
}

void PrintPreviewDialog::UpdateControls() {
  UpdatingScope scope(updating_);
  const engine::PrintOptions& o = settings_.options;
  colors_->setChecked(!o.flags.monochrome);
  // The background option belongs to colour printing, so it is off and unchecked whenever colours
  // are off.
  back_->setEnabled(colors_->isChecked());
  back_->setChecked(back_->isEnabled() && o.flags.useBackgroundColor);
  // Bold selection is unavailable when only the selection is printed.
  selBold_->setEnabled(!selection_->isChecked());
  selBold_->setChecked(selBold_->isEnabled() && o.flags.selectionBold);
  const auto show = [](QLineEdit* e, int value) {
    // Text the user is still typing ("-", "1e") keeps its margin and stays as
    // typed; only a number that differs from the margin (after a rollback,
    // or at the start) is replaced.
    bool number = false;
    const int shown = e->text().toInt(&number);
    // A box holding a number is overwritten only when that number differs from the margin; a box
    // holding no number is overwritten only when the user has not edited it.
    if (number ? shown != value : !e->isModified()) e->setText(QString::number(value));
  };
  show(marginTop_, o.marginTop);
  show(marginLeft_, o.marginLeft);
  show(marginRight_, o.marginRight);
  show(marginBottom_, o.marginBottom);
  int64_t pages = 1;
  try {
    engine::PagePrinter printer(grid_, printer_);
    // PageCount may throw for settings that cannot be laid out; the dialog then shows a single
    // page instead of failing.
    pages = std::max<int64_t>(1, printer.PageCount());
  } catch (const std::exception&) {
    pages = 1;
  }
  // The spin box holds an int, so a larger page count is capped at INT32_MAX for the range while
  // the label still shows the full count.
  page_->setMaximum(static_cast<int>(std::min<int64_t>(pages, INT32_MAX)));
  const bool paged = pages > 1;
  for (QWidget* w : std::initializer_list<QWidget*>{pageLabel_, page_, pageCount_}) w->setEnabled(paged);
  pageCount_->setText(tr("of %1").arg(pages));
  // Text is set only when it differs, so text the user is typing is left alone.
  if (header_->text() != QString::fromStdString(o.pageHeader)) header_->setText(QString::fromStdString(o.pageHeader));
  if (footer_->text() != QString::fromStdString(o.pageFooter)) footer_->setText(QString::fromStdString(o.pageFooter));
}

void PrintPreviewDialog::RenderPreviewPage() {
  // Dropping the old picture first means a page that throws while drawing leaves picture_ empty,
  // and ShowPreviewPage then clears the preview.
  picture_.reset();
  engine::PagePrinter printer(grid_, printer_);
  // An empty document shows a blank page: page 0 only counts.
  picture_ = printer.MakePageImage(grid_.DataSize() == 0 ? 0 : page_->value());
}

// Fits the page into the scroll area less 16 pixels of margin, keeping its aspect ratio, then
// applies zoom. Example: an 800x600 free area and a 2100x2970 page give r of about 0.707; 800/r is
// about 1131, taller than 600, so the size is 424x600, and a zoom of 150 makes it 636x900.
void PrintPreviewDialog::ShowPreviewPage() {
  if (!picture_) {
    image_->clear();
    return;
  }
  const QRect bounds = picture_->boundingRect();
  if (bounds.width() <= 0 || bounds.height() <= 0) return;
  const int w = scroll_->width() - 16;
  const int h = scroll_->height() - 16;
  const double r = static_cast<double>(bounds.width()) / bounds.height();
  QSize size = std::lround(w / r) > h ? QSize(static_cast<int>(std::lround(r * h)), h)
                                      : QSize(w, static_cast<int>(std::lround(w / r)));
  size = size * zoom_->value() / 100;
  if (size.width() <= 0 || size.height() <= 0) return;
  QPixmap bitmap(size);
  bitmap.fill(Qt::white);
  QPainter painter(&bitmap);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Separate x and y factors map the picture's own bounds onto the pixmap.
  painter.scale(static_cast<double>(size.width()) / bounds.width(), static_cast<double>(size.height()) / bounds.height());
  painter.drawPicture(0, 0, *picture_);
  painter.end();
  image_->setFixedSize(size);
  image_->setPixmap(bitmap);
}

bool PrintPreviewDialog::Refresh(bool report) {
  try {
    UpdateControls();
    RenderPreviewPage();
    ShowPreviewPage();
    return true;
  } catch (const std::exception& e) {
    // Still called on failure so a picture dropped by RenderPreviewPage leaves a cleared preview
    // rather than a stale page.
    ShowPreviewPage();
    if (report) QMessageBox::critical(this, windowTitle(), QString::fromUtf8(e.what()));
    return false;
  }
}

void PrintPreviewDialog::MarginChanged(QLineEdit* edit) {
  // An empty box is taken as unfinished input and changes no margin.
  if (updating_ || edit->text().isEmpty()) return;
  engine::PrintOptions& o = settings_.options;
  const int saved[4] = {o.marginLeft, o.marginTop, o.marginRight, o.marginBottom};
  const auto take = [](QLineEdit* e, int& margin) {
    bool ok = false;
    const int value = e->text().toInt(&ok);
    if (ok) margin = value;
  };
  // All four boxes are read, since any of them may hold an edit not yet applied; a box that is no
  // number keeps its margin.
  take(marginLeft_, o.marginLeft);
  take(marginTop_, o.marginTop);
  take(marginRight_, o.marginRight);
  take(marginBottom_, o.marginBottom);
  // On failure the previous margins are tried, then all zero margins, so the preview is left in a
  // state that can be drawn before the error is shown.
  if (Refresh(false)) return;
  o.marginLeft = saved[0], o.marginTop = saved[1], o.marginRight = saved[2], o.marginBottom = saved[3];
  if (!Refresh(false)) {
    o.marginLeft = o.marginTop = o.marginRight = o.marginBottom = 0;
    Refresh(false);
  }
  QMessageBox::critical(this, windowTitle(), tr("Invalid page margins."));
}

void PrintPreviewDialog::ChooseFont() {
  if (updating_) return;
  // The dialog starts on the face and size that print: a font name that
  // resolved to another family would otherwise start it on some other face.
  const QFont current = engine::PagePrinter(grid_, printer_).PrintedFont();
  bool ok = false;
  // Only monospaced faces are offered, and a Cancel leaves the font as it was.
  const QFont chosen = QFontDialog::getFont(&ok, current, this, tr("Font"), QFontDialog::MonospacedFonts);
  if (!ok || SameLook(chosen, current)) return;
  settings_.SetPrintFont(chosen);
  Refresh();
}

void PrintPreviewDialog::Setup() {
  if (updating_) return;
  QPageSetupDialog dialog(&printer_, this);
  dialog.exec();
  // The page setup changes the shared printer in place, so the page count and preview are
  // recomputed afterwards.
  Refresh();
}

bool PrintPreviewDialog::ChooseOutputDefault(QPrinter& printer) {
  // A PDF printer with no installed printers gets a file name instead of the print dialog.
  if (printer.outputFormat() == QPrinter::PdfFormat && QPrinterInfo::availablePrinters().isEmpty()) {
    QString name = printer.outputFileName();
    if (name.isEmpty()) {
      const QFileInfo doc(QString::fromStdString(grid_.FileName()));
      // The default file is the document's path with a .pdf ending. Example: /data/dump.bin
      // becomes /data/dump.pdf.
      name = doc.absolutePath() + QLatin1Char('/') + doc.completeBaseName() + QStringLiteral(".pdf");
    }
    name = QFileDialog::getSaveFileName(this, tr("Print to PDF File"), name, tr("PDF files (*.pdf)"));
    if (name.isEmpty()) return false;
    printer.setOutputFileName(name);
    return true;
  }
  QPrintDialog dialog(&printer, this);
  // The page range is chosen by this dialog's radios, so the print dialog does not offer its own.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  return dialog.exec() == QDialog::Accepted;
}

void PrintPreviewDialog::Print() {
  if (updating_) return;
  int64_t first = 1;
  int64_t last = 1;
  try {
    engine::PagePrinter printer(grid_, printer_);
    last = printer.PageCount();
  } catch (const std::exception& e) {
    QMessageBox::critical(this, windowTitle(), QString::fromUtf8(e.what()));
    return;
  }
  // A document with no pages prints nothing and asks for no output.
  if (last <= 0) return;
  // Current page prints just the page shown; other choices print from page 1 to the last.
  if (currentPage_->isChecked()) first = last = page_->value();
  if (!chooseOutput(printer_)) return;
  printRange(first, last);
  // The setup may have changed the page; the preview follows it.
  Refresh();
}

void ShowPrintPreview(engine::HexGridWidget& grid, QWidget* parent) {
  // Runs modally on the stack and uses the shared printer, so setup changes outlive the dialog.
  PrintPreviewDialog dialog(grid, SharedPrinter(), parent);
  dialog.exec();
}

}  // namespace shell
