/*
 * A Qt frame that stacks a history list, a command line and category buttons, and runs typed lines
 * through a Calculator and a NumberConverter. The calculator is created on first use. eventFilter
 * watches the command line and the history list and remembers, in enterPressed_, whether an Enter
 * press happened there. Only the matching release calls RunLineOnEnter, which hands the command
 * line's text to ExecuteLine, and ExecuteLine appends the outcome's lines to the history. Category
 * button clicks rewrite the command line through ApplyButton. A double-click on a history line
 * opens an edit dialog whose accepted text replaces the command line without running it.
 */
#include "calc/ui/CalculatorPanel.h"

#include "calc/core/CalcHistory.h"
#include "calc/core/CalcLineRunner.h"
#include "calc/ui/CategoryButtons.h"
#include "calc/ui/EventImages.h"
#include "calc/ui/HistoryItemDelegate.h"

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

// eventImages_ is built in the initialiser list, so it exists before the delegate below is given
// it.
CalculatorPanel::CalculatorPanel(QWidget* parent) : QFrame(parent), eventImages_(MakeEventImages()) {
  setObjectName(QStringLiteral("frmCalculator"));
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

  historyList_ = new QListWidget(this);
  historyList_->setObjectName(QStringLiteral("Box"));
  historyList_->setFont(PanelFont());
  historyList_->setUniformItemSizes(true);
  historyList_->setSelectionMode(QAbstractItemView::SingleSelection);
  historyList_->setItemDelegate(new HistoryItemDelegate(eventImages_, historyList_));
  QPalette historyPalette = historyList_->palette();
  historyPalette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));  // info background
  historyList_->setPalette(historyPalette);
  // The history list is filtered too, so Enter pressed while the list has focus also runs the
  // command line's text.
  historyList_->installEventFilter(this);
  connect(historyList_, &QListWidget::itemDoubleClicked, this, [this] { RecallHistoryLine(); });

  commandLine_ = new QLineEdit(this);
  commandLine_->setObjectName(QStringLiteral("CmdLine"));
  commandLine_->setFont(PanelFont());
  QPalette linePalette = commandLine_->palette();
  linePalette.setColor(QPalette::Base, Qt::white);
  commandLine_->setPalette(linePalette);
  commandLine_->setToolTip(tr("Expression, \"list\" or \"clear\"; Enter runs it"));
  commandLine_->installEventFilter(this);

  categoryButtons_ = new CategoryButtons(this);
  connect(categoryButtons_, &CategoryButtons::buttonClicked, this, &CalculatorPanel::InsertButtonText);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(historyList_, 1);
  layout->addWidget(commandLine_);
  layout->addWidget(categoryButtons_);
  // Focus given to the panel is forwarded to the command line.
  setFocusProxy(commandLine_);
}

CalculatorPanel::~CalculatorPanel() = default;

void CalculatorPanel::CreateCalculator() {
  // Creates the calculator only once, so a second call keeps the existing calculator and its
  // variables.
  if (!calculator_) calculator_ = std::make_unique<calc::Calculator>();
}

void CalculatorPanel::ExecuteLine(const QString& text) {
  CreateCalculator();
  // If the outcome does not clear the line, the text stays selected, so the next keystroke
  // replaces it.
  commandLine_->selectAll();  // typing replaces the line
  const LineOutcome outcome = RunCalculatorLine(*calculator_, converter_, text.toStdString(),
                                                QLocale::system().decimalPoint().toStdString());
  for (const std::string& line : outcome.lines) historyList_->addItem(QString::fromStdString(line));
  if (outcome.clearCommandLine) commandLine_->clear();
  // Selecting the last row and then clearing the selection scrolls to the newest output without
  // highlighting it.
  if (historyList_->count() > 0) {
    historyList_->setCurrentRow(historyList_->count() - 1);
    historyList_->scrollToItem(historyList_->item(historyList_->count() - 1));
    historyList_->clearSelection();
  }
}

void CalculatorPanel::InsertButtonText(const CalcButton& button) {
  commandLine_->setText(QString::fromStdString(ApplyButton(commandLine_->text().toStdString(), button)));
  commandLine_->setFocus();
  commandLine_->end(false);
}

void CalculatorPanel::RecallHistoryLine() {
  const QList<QListWidgetItem*> selected = historyList_->selectedItems();
  if (selected.isEmpty()) return;
  const int row = historyList_->row(selected.first());
  // Only the text part of the split is used, and kind is discarded.
  LineKind kind{};
  std::string text;
  SplitHistoryLine(selected.first()->text().toStdString(), kind, text);

  QInputDialog dialog(this);
  dialog.setWindowTitle(tr("Calculator"));
  // The label shows the row index, counted from zero.
  dialog.setLabelText(QString::asprintf("Line #%d", row));
  dialog.setTextValue(QString::fromStdString(text));
  if (dialog.exec() == QDialog::Accepted) commandLine_->setText(dialog.textValue());
}

bool CalculatorPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched != commandLine_ && watched != historyList_) return QFrame::eventFilter(watched, event);
  // Losing focus forgets a pending press, so a release that arrives after focus has moved away and
  // back does not run the line.
  if (event->type() == QEvent::FocusOut) enterPressed_ = false;
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
    return QFrame::eventFilter(watched, event);
  }
  const auto* key = static_cast<const QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    // Only an Enter pressed here runs the line: the release of an Enter that
    // closed a dialog arrives here too once the focus is back.
    if (event->type() == QEvent::KeyPress) {
      // An auto-repeated press neither sets nor clears the flag.
      if (!key->isAutoRepeat()) enterPressed_ = true;
    } else {
      // With a held key, each auto-repeat release keeps the flag set but is rejected by
      // RunLineOnEnter, and the final real release runs the line once.
      const bool pressedHere = enterPressed_;
      if (!key->isAutoRepeat()) enterPressed_ = false;
      if (pressedHere) RunLineOnEnter(key);
    }
  }
  // Events are passed on and never consumed.
  return QFrame::eventFilter(watched, event);
}

void CalculatorPanel::RunLineOnEnter(const QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return;
  if (event->isAutoRepeat()) return;  // one run per press, however long Enter is held
  // Enter combined with Shift, Ctrl or Alt is ignored.
  if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
  ExecuteLine(commandLine_->text());
}

}  // namespace calc
