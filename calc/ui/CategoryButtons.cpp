/*
 * Builds the calculator's button palette inside a scroll area. For each category from
 * CalculatorCategories() it adds a coloured, checkable header followed by a body of
 * GradientButtons laid out by a FlowLayout. Toggling a header shows or hides its body and swaps
 * the arrow. Each button click re-emits the button's stored definition through buttonClicked,
 * which the panel connects to its command line.
 */
#include "calc/ui/CategoryButtons.h"

#include "calc/ui/FlowLayout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace calc {

// The button keeps its own copy of the definition, so the value emitted later does not depend on
// the category table.
GradientButton::GradientButton(const CalcButton& button, QWidget* parent)
    : QAbstractButton(parent), button_(button) {
  setText(QString::fromUtf8(button.caption.data(), static_cast<qsizetype>(button.caption.size())));
  setToolTip(QString::fromUtf8(button.hint.data(), static_cast<qsizetype>(button.hint.size())));
  // The fixed size matches sizeHint, and FlowLayout places items by their size hints.
  setFixedSize(40, 20);
  setFocusPolicy(Qt::NoFocus);  // clicks must leave the focus to the command line
  setCursor(Qt::PointingHandCursor);
}

// Hover state is tracked by hand because paintEvent draws the face itself. update() repaints with
// the new colour.
void GradientButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void GradientButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void GradientButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A pressed or hovered button uses the darker selected colour.
  const QColor face = (isDown() || hovered_) ? CategoryButtons::kSelectedButtonColor : CategoryButtons::kButtonColor;
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, face.lighter(112));
  gradient.setColorAt(1, face.darker(104));
  // Shrinking the rectangle by one pixel keeps the one-pixel outline drawn by drawRect inside the
  // widget.
  const QRect box = rect().adjusted(0, 0, -1, -1);
  p.fillRect(box, gradient);
  p.setPen(face.darker(135));
  p.drawRect(box);
  p.setPen(palette().color(QPalette::ButtonText));
  p.drawText(box, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

namespace {

// Turns a UTF-8 string_view into a QString using its explicit length, so the view needs no
// terminator.
QString Text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Splits a 0xRRGGBB integer into its three channels.
QColor FromRgb(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

QToolButton* MakeHeader(const CalcCategory& category, QWidget* parent) {
  auto* header = new QToolButton(parent);
  header->setText(Text(category.caption));
  // The checked state is the category's open state, and every header starts unchecked.
  header->setCheckable(true);
  header->setChecked(false);
  header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  header->setArrowType(Qt::RightArrow);
  header->setAutoRaise(true);
  header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  header->setFocusPolicy(Qt::NoFocus);
  header->setAutoFillBackground(true);
  QPalette palette = header->palette();
  palette.setColor(QPalette::Button, FromRgb(category.color));
  palette.setColor(QPalette::Window, FromRgb(category.color));
  header->setPalette(palette);
  // The style sheet repeats the category colour as background, because an auto-raised tool button
  // otherwise does not fill it. The bottom border uses a slightly darker shade.
  header->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-bottom: 1px solid %2;"
                                       " text-align: left; padding: 1px; font-weight: bold; }")
                            .arg(FromRgb(category.color).name(), FromRgb(category.color).darker(120).name()));
  return header;
}

}  // namespace

CategoryButtons::CategoryButtons(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("catbut"));
  setFixedHeight(kHeight);
  // A resizable widget makes the content as wide as the viewport, so each FlowLayout wraps at the
  // visible width. That is why the horizontal scroll bar is always off.
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::StyledPanel);

  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(1);

  for (const CalcCategory& category : CalculatorCategories()) {
    QToolButton* header = MakeHeader(category, content);
    headers_.append(header);
    auto* body = new QWidget(content);
    auto* flow = new FlowLayout(body);
    for (const CalcButton& definition : category.buttons) {
      auto* button = new GradientButton(definition, body);
      flow->addWidget(button);
      buttons_.append(button);
      // The button pointer is captured so that each click emits that button's own definition.
      connect(button, &QAbstractButton::clicked, this, [this, button] { emit buttonClicked(button->button()); });
    }
    body->setVisible(false);  // every category starts collapsed
    // The lambda's context object is body, so the connection ends when the body is deleted.
    connect(header, &QToolButton::toggled, body, [header, body](bool open) {
      header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
      body->setVisible(open);
    });
    column->addWidget(header);
    column->addWidget(body);
  }
  // The stretch packs the headers at the top when the open categories are shorter than the
  // viewport.
  column->addStretch(1);
  setWidget(content);
}

}  // namespace calc
