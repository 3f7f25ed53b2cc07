#pragma once

#include "core/CalcButtons.h"
#include "core/ExprCalc.h"
#include "core/NumConv.h"

#include <QFrame>
#include <QList>
#include <QPixmap>

#include <memory>

class QLineEdit;
class QListWidget;

namespace calc {

class CategoryButtons;

// The calculator panel of the main window's side panel: history list,
// command line and category buttons over a TCalculator. Self-contained:
// give it a parent and call CreateCalculator().
class TfrmCalculator : public QFrame {
  Q_OBJECT
 public:
  explicit TfrmCalculator(QWidget* parent = nullptr);
  ~TfrmCalculator() override;

  // Makes the evaluator; the panel owns it from then on. A second call
  // keeps the existing one and its variables.
  void CreateCalculator();
  TCalculator* Calculator() const { return calculator_.get(); }

  // Runs one line: "list", "clear" or an expression (see RunCalculatorLine).
  void ExecuteLine(const QString& text);
  // Inserts a category button's text into the command line.
  void ButtonClick(const TCalcButton& button);
  // Opens the edit dialog for the selected history line.
  void BoxDblClick();

  QListWidget* Box = nullptr;
  QLineEdit* CmdLine = nullptr;
  CategoryButtons* catbut = nullptr;
  const QList<QPixmap>& EventImages() const { return eventImages_; }
  TNumConv NumConv;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void cmdLineKeyUp(QKeyEvent* event);

  QList<QPixmap> eventImages_;
  std::unique_ptr<TCalculator> calculator_;
};

}  // namespace calc
