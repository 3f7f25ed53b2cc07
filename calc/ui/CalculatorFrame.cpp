/*
 * A Qt frame that stacks a history list, a command line and category buttons, and runs typed lines
 * through a TCalculator that it creates on first use. A release of Enter without Shift, Ctrl or
 * Alt in the command line or the history list passes through eventFilter into cmdLineKeyUp, which
 * runs the command line's text through ExecuteLine. ExecuteLine appends the outcome's lines to the
 * list. Category buttons rewrite the command line through ApplyButton, and a double-click on a
 * history line opens an edit dialog whose accepted text replaces the command line.
 */
#include "ui/CalculatorFrame.h"

#include "core/CalcHistory.h"
#include "core/CalcLineRunner.h"
#include "ui/CategoryButtons.h"
#include "ui/EventImages.h"
#include "ui/HistoryItemDelegate.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QVBoxLayout>

namespace calc {

namespace {

// Courier New where it exists, otherwise whatever fixed-pitch family
// fontconfig offers in its place.
QFont PanelFont() {
  // The style hint and fixed pitch let font matching fall back to a monospaced family.
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(8);
  return font;
}

}  // namespace

// eventImages_ is built in the initialiser list, so it already exists when the delegate below
// receives it.
TfrmCalculator::TfrmCalculator(QWidget* parent) : QFrame(parent), eventImages_(MakeEventImages()) {
  setObjectName(QStringLiteral("frmCalculator"));
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

  Box = new QListWidget(this);
  Box->setObjectName(QStringLiteral("Box"));
  Box->setFont(PanelFont());
  Box->setUniformItemSizes(true);
  Box->setSelectionMode(QAbstractItemView::SingleSelection);
  Box->setItemDelegate(new HistoryItemDelegate(eventImages_, Box));
  QPalette boxPalette = Box->palette();
  // A pale yellow background for the history list.
  boxPalette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));  // info background
  Box->setPalette(boxPalette);
  // Both children report to this frame's eventFilter, so Enter in either one runs the command
  // line.
  Box->installEventFilter(this);
  connect(Box, &QListWidget::itemDoubleClicked, this, [this] { BoxDblClick(); });

  CmdLine = new QLineEdit(this);
  CmdLine->setObjectName(QStringLiteral("CmdLine"));
  CmdLine->setFont(PanelFont());
  QPalette linePalette = CmdLine->palette();
  linePalette.setColor(QPalette::Base, Qt::white);
  CmdLine->setPalette(linePalette);
  CmdLine->setToolTip(tr("Expression, \"list\" or \"clear\"; Enter runs it"));
  CmdLine->installEventFilter(this);

  catbut = new CategoryButtons(this);
  connect(catbut, &CategoryButtons::buttonClicked, this, &TfrmCalculator::ButtonClick);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Box, 1);
  layout->addWidget(CmdLine);
  layout->addWidget(catbut);
  // Focus given to the frame lands on the command line.
  setFocusProxy(CmdLine);
}

TfrmCalculator::~TfrmCalculator() = default;

void TfrmCalculator::CreateCalculator() {
  // Creates the calculator only once, so variables survive later calls.
  if (!calculator_) calculator_ = std::make_unique<TCalculator>();
}

// Calling CreateCalculator here makes it safe to run a line before CreateCalculator was called by
// the owner.
void TfrmCalculator::ExecuteLine(const QString& text) {
  CreateCalculator();
  CmdLine->selectAll();  // typing replaces the line
  // The system locale's decimal separator is passed along with the text and the shared NumConv
  // converter.
  const LineOutcome outcome = RunCalculatorLine(*calculator_, NumConv, text.toStdString(),
                                                QLocale::system().decimalPoint().toStdString());
  for (const std::string& line : outcome.lines) Box->addItem(QString::fromStdString(line));
  if (outcome.clearCommandLine) CmdLine->clear();
  // Moving the current row to the last line and clearing the selection keeps the newest output in
  // view without highlighting it.
  if (Box->count() > 0) {
    Box->setCurrentRow(Box->count() - 1);
    Box->scrollToItem(Box->item(Box->count() - 1));
    Box->clearSelection();
  }
}

void TfrmCalculator::ButtonClick(const TCalcButton& button) {
  CmdLine->setText(QString::fromStdString(ApplyButton(CmdLine->text().toStdString(), button)));
  CmdLine->setFocus();
  CmdLine->end(false);
}

void TfrmCalculator::BoxDblClick() {
  const QList<QListWidgetItem*> selected = Box->selectedItems();
  if (selected.isEmpty()) return;
  const int row = Box->row(selected.first());
  // SplitHistoryLine fills kind, but only the text is used here.
  int kind = 0;
  std::string text;
  SplitHistoryLine(selected.first()->text().toStdString(), kind, text);

  QInputDialog dialog(this);
  dialog.setWindowTitle(tr("Calculator"));
  // The label shows the zero-based row of the selected item.
  dialog.setLabelText(QString::asprintf("Line #%d", row));
  dialog.setTextValue(QString::fromStdString(text));
  if (dialog.exec() == QDialog::Accepted) CmdLine->setText(dialog.textValue());
}

bool TfrmCalculator::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == CmdLine || watched == Box) && event->type() == QEvent::KeyRelease)
    cmdLineKeyUp(static_cast<QKeyEvent*>(event));
  // Events are never consumed, so both widgets still receive every key.
  return QFrame::eventFilter(watched, event);
}

void TfrmCalculator::cmdLineKeyUp(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return;
  if (event->isAutoRepeat()) return;  // one run per press, however long Enter is held
  // Shift, Ctrl or Alt combined with Enter does not run the line.
  if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
  ExecuteLine(CmdLine->text());
}

}  // namespace calc
