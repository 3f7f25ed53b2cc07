#pragma once

#include "core/CalcButtons.h"

#include <QAbstractButton>
#include <QColor>
#include <QScrollArea>

namespace calc {

// A 40 by 20 button with a gradient face; the caption is drawn with
// mnemonic handling, so "&&" shows one ampersand.
class GradientButton : public QAbstractButton {
  Q_OBJECT
 public:
  GradientButton(const TCalcButton& button, QWidget* parent);
  const TCalcButton& button() const { return button_; }
  QSize sizeHint() const override { return {40, 20}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  TCalcButton button_;
  bool hovered_ = false;
};

// The calculator's collapsible button categories ("catbut"): a header per
// category in its colour, all collapsed at start, buttons flowing in rows.
class CategoryButtons : public QScrollArea {
  Q_OBJECT
 public:
  static constexpr int kHeight = 149;
  static inline const QColor kButtonColor{0xE2, 0xE1, 0xDB};
  static inline const QColor kSelectedButtonColor{0xCA, 0xC7, 0xBE};

  explicit CategoryButtons(QWidget* parent);

 signals:
  void buttonClicked(const calc::TCalcButton& button);
};

}  // namespace calc
