#pragma once

#include "calc/core/CalcButtons.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QScrollArea>

class QToolButton;

namespace calc {

// A 40 by 20 button with a gradient face; the caption is drawn with
// mnemonic handling, so "&&" shows one ampersand.
class GradientButton : public QAbstractButton {
  Q_OBJECT
 public:
  GradientButton(const CalcButton& button, QWidget* parent);
  const CalcButton& button() const { return button_; }
  QSize sizeHint() const override { return {40, 20}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  CalcButton button_;
  bool hovered_ = false;
};

// The calculator's collapsible button categories: a header per category in
// its colour, all collapsed at start, buttons flowing in rows.
class CategoryButtons : public QScrollArea {
  Q_OBJECT
 public:
  static constexpr int kHeight = 149;
  static inline const QColor kButtonColor{0xE2, 0xE1, 0xDB};
  static inline const QColor kSelectedButtonColor{0xCA, 0xC7, 0xBE};

  explicit CategoryButtons(QWidget* parent);

  // One header per category, in the order of CalculatorCategories().
  const QList<QToolButton*>& Headers() const { return headers_; }
  // Every category's buttons, category after category.
  const QList<GradientButton*>& Buttons() const { return buttons_; }

 signals:
  void buttonClicked(const calc::CalcButton& button);

 private:
  QList<QToolButton*> headers_;
  QList<GradientButton*> buttons_;
};

}  // namespace calc
