#pragma once

#include "calc/core/CalcButtons.h"
#include "calc/core/Calculator.h"
#include "calc/core/NumberConverter.h"

#include <QFrame>
#include <QList>
#include <QPixmap>

#include <memory>

class QKeyEvent;
class QLineEdit;
class QListWidget;

namespace calc {

class CategoryButtons;

// The calculator panel of the main window's side panel: history list,
// command line and category buttons over a Calculator. Self-contained:
// give it a parent and call CreateCalculator().
class CalculatorPanel : public QFrame {
  Q_OBJECT
 public:
  explicit CalculatorPanel(QWidget* parent = nullptr);
  ~CalculatorPanel() override;

  // Makes the evaluator; the panel owns it from then on. A second call
  // keeps the existing one and its variables.
  void CreateCalculator();
  // Qualified: inside the class the plain name is this accessor.
  calc::Calculator* Calculator() const { return calculator_.get(); }

  // Runs one line: "list", "clear" or an expression (see RunCalculatorLine).
  void ExecuteLine(const QString& text);
  // Puts a category button's text into the command line as the button's
  // action says, and returns the focus to it.
  void InsertButtonText(const CalcButton& button);
  // Opens the edit dialog for the selected history line; an accepted edit
  // replaces the command line (it is not run).
  void RecallHistoryLine();

  QListWidget* HistoryList() const { return historyList_; }
  QLineEdit* CommandLine() const { return commandLine_; }
  CategoryButtons* Categories() const { return categoryButtons_; }
  const QList<QPixmap>& EventImages() const { return eventImages_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RunLineOnEnter(const QKeyEvent* event);

  QList<QPixmap> eventImages_;
  QListWidget* historyList_ = nullptr;
  QLineEdit* commandLine_ = nullptr;
  CategoryButtons* categoryButtons_ = nullptr;
  NumberConverter converter_;
  std::unique_ptr<calc::Calculator> calculator_;
  bool enterPressed_ = false;
};

}  // namespace calc
