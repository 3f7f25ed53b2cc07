/*
 * Draws one button per MDI subwindow and keeps that list matched to the area. Each entry in
 * buttons_ holds a guarded pointer to its window, the window's raw identity, and the caption, hint
 * and icon. Geometry is never cached: ButtonRect, ButtonAt and RowsHeight each rerun
 * shell::LayOutButtons for the current width and button count. The ints selected_, hot_, down_ and
 * pressed_ are indices into buttons_, so code that removes a button resets or rechecks them.
 * Selection follows the area's activation signal, a window's destroyed signal removes its button,
 * and a left press followed by a release on the same button activates that button's window.
 */
#include "shell/ui/WindowButtonBar.h"

#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "shell/core/ButtonPaintRules.h"
#include "shell/core/ButtonRows.h"

namespace shell {

namespace {

// Icons are painted square at this size. The caption moves right by the icon size plus one pixel,
// and the icon is drawn two pixels left of the caption.
constexpr int kIconSize = 16;

shell::Rgb ToRgb(const QColor& c) {
  return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
}

QColor ToColour(const shell::Rgb& c) { return QColor(c.r, c.g, c.b); }

// Overload for the optional colour members, so a colour that was never set reaches the palette as
// unset.
std::optional<shell::Rgb> ToRgb(const std::optional<QColor>& c) {
  return c ? std::optional<shell::Rgb>(ToRgb(*c)) : std::nullopt;
}

}  // namespace

WindowButtonBar::WindowButtonBar(QMdiArea* area, QWidget* parent) : QWidget(parent), area_(area) {
  setObjectName(QStringLiteral("mdibg"));
  // The grid keeps the keyboard; the bar is worked with the mouse.
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  hotColour_ = QColor(198, 211, 239);
  // The regular fill is the palette's button colour, lightened by shell::Lightened with amount 15.
  regularColour_ = ToColour(shell::Lightened(ToRgb(palette().color(QPalette::Button)), 15));
  selectedColour_ = palette().color(QPalette::ToolTipBase);
  // One row high before any button exists. UpdateHeight adjusts it as buttons come and go.
  setFixedHeight(buttonSize_.height());
  connect(area_, &QMdiArea::subWindowActivated, this, &WindowButtonBar::FollowActiveWindow);
}

void WindowButtonBar::AddWindow(QMdiSubWindow* window, const QIcon& icon, const QString& hint) {
  if (!window || ButtonOfWindow(window) >= 0) return;
  // The window goes in twice: once as a QPointer that clears itself, and once as a plain identity
  // that still matches inside WindowGone.
  buttons_.append({window, window, window->windowTitle(), hint, icon});
  window->setToolTip(hint);
  connect(window, &QObject::destroyed, this, &WindowButtonBar::WindowGone);
  // The newest button becomes the selected one.
  selected_ = static_cast<int>(buttons_.size()) - 1;
  UpdateHeight();
  update();
}

QMdiSubWindow* WindowButtonBar::WindowForButton(int index) const {
  // Also returns null for a button whose window is already destroyed but whose entry has not been
  // removed yet.
  return index >= 0 && index < buttons_.size() ? buttons_[index].window.data() : nullptr;
}

int WindowButtonBar::ButtonOfWindow(const QMdiSubWindow* window) const {
  if (!window) return -1;
  for (int i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].window == window) return i;
  }
  return -1;
}

QString WindowButtonBar::Caption(int index) const {
  return index >= 0 && index < buttons_.size() ? buttons_[index].caption : QString();
}

void WindowButtonBar::SetCaption(QMdiSubWindow* window, const QString& caption) {
  const int index = ButtonOfWindow(window);
  if (index < 0 || buttons_[index].caption == caption) return;
  buttons_[index].caption = caption;
  update();
}

void WindowButtonBar::FollowActiveWindow(QMdiSubWindow* window) {
  // A window that closed goes from the area at once but is destroyed only
  // when the event loop comes back, which a prompt of the next window to
  // close holds up: its button goes now.
  ForgetClosedWindows();
  // When the frame loses the focus the area reports no active window; the current one still counts.
  if (!window) window = area_->currentSubWindow();
  const int index = ButtonOfWindow(window);
  // A window without a button gives -1, which clears the selection. An unchanged index skips the
  // repaint.
  if (index == selected_) return;
  selected_ = index;
  update();
}

void WindowButtonBar::ForgetClosedWindows() {
  const QList<QMdiSubWindow*> open = area_->subWindowList();
  const auto before = buttons_.size();
  // A button goes when its window is already destroyed or the area no longer lists it.
  buttons_.removeIf([&](const Button& b) { return !b.window || !open.contains(b.window.data()); });
  if (buttons_.size() == before) return;
  // Removal shifts indices, so hover and press are dropped. pressed_ is kept only while it is
  // still in range.
  hot_ = down_ = -1;
  if (pressed_ >= buttons_.size()) pressed_ = -1;
  selected_ = ButtonOfWindow(area_->currentSubWindow());
  UpdateHeight();
  update();
}

void WindowButtonBar::WindowGone(QObject* window) {
  // Finds the entry by identity, since the QPointer may be unreadable now. If ForgetClosedWindows
  // already dropped the entry, nothing is removed, but the state below is still reset.
  for (int i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].identity != window) continue;
    buttons_.removeAt(i);
    break;
  }
  hot_ = down_ = -1;
  if (pressed_ >= buttons_.size()) pressed_ = -1;
  QMdiSubWindow* active = area_->currentSubWindow();
  // The area may still report the dying window as current. The selection is then cleared rather
  // than pointed at it.
  selected_ = active == window ? -1 : ButtonOfWindow(active);
  UpdateHeight();
  update();
}

void WindowButtonBar::ActivateButton(int index) {
  QMdiSubWindow* window = WindowForButton(index);
  if (!window) return;
  selected_ = index;
  // Restores a minimised window first, so that activation shows it instead of an icon.
  if (window->isMinimized()) window->showNormal();
  area_->setActiveSubWindow(window);
  window->raise();
  window->setFocus(Qt::MouseFocusReason);
  update();
  emit WindowActivated(window);
}

bool WindowButtonBar::CloseAll() {
  // Reverse creation order closes the newest window first. With no windows the loop is skipped and
  // the call returns true.
  const QList<QMdiSubWindow*> windows = area_->subWindowList(QMdiArea::CreationOrder);
  for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
    // Cancel in a window's save prompt stops the series.
    if (!(*it)->close()) return false;
    // A closed window is destroyed only later, so its button is dropped here, before the next
    // window's prompt can appear.
    ForgetClosedWindows();
  }
  return true;
}

void WindowButtonBar::MinimizeAll() {
  // The area lines the icons up along its bottom edge as they come.
  const QList<QMdiSubWindow*> windows = area_->subWindowList(QMdiArea::CreationOrder);
  for (auto it = windows.crbegin(); it != windows.crend(); ++it) MinimizeWindow(*it);
}

void WindowButtonBar::MinimizeWindow(QMdiSubWindow* window) {
  if (!window) return;
  // The area maximises the window it activates next when the last one was
  // maximised, which would bring an icon straight back; not while minimising.
  const bool keep = area_->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
  window->showMinimized();
  // Puts back the caller's setting, whatever it was.
  area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keep);
}

void WindowButtonBar::SetAutoSize(bool on) {
  autoSize_ = on;
  UpdateHeight();
}

void WindowButtonBar::SetRegularButtonColor(const QColor& colour) {
  regularColour_ = colour;
  update();
}

void WindowButtonBar::SetSelectedButtonColor(const QColor& colour) {
  selectedColour_ = colour;
  update();
}

void WindowButtonBar::SetHotButtonColor(const QColor& colour) {
  hotColour_ = colour;
  update();
}

int WindowButtonBar::RowsHeight() const {
  // Takes the height of the rows needed to fit every button into the current width.
  return shell::LayOutButtons(ButtonCount(), width(), buttonSize_.width(), buttonSize_.height(), autoSize_).height;
}

void WindowButtonBar::UpdateHeight() {
  // An empty bar keeps one row; it is hidden then anyway.
  setFixedHeight(std::max(RowsHeight(), buttonSize_.height()));
}

// Asks for one button's width and the current rows' height.
QSize WindowButtonBar::sizeHint() const { return {buttonSize_.width(), std::max(RowsHeight(), buttonSize_.height())}; }

// Zero width lets the bar shrink freely; one row is the least height.
QSize WindowButtonBar::minimumSizeHint() const { return {0, buttonSize_.height()}; }

void WindowButtonBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A new width can change how many rows the buttons need.
  UpdateHeight();
}

QRect WindowButtonBar::ButtonRect(int index) const {
  const auto rows = shell::LayOutButtons(ButtonCount(), width(), buttonSize_.width(), buttonSize_.height(), autoSize_);
  const auto cell = shell::ButtonCellAt(index, rows, width(), buttonSize_.width(), buttonSize_.height());
  return {cell.x, cell.y, cell.width, cell.height};
}

int WindowButtonBar::ButtonAt(const QPoint& point) const {
  const auto rows = shell::LayOutButtons(ButtonCount(), width(), buttonSize_.width(), buttonSize_.height(), autoSize_);
  return shell::ButtonAt(point.x(), point.y(), ButtonCount(), rows, width(), buttonSize_.width(), buttonSize_.height());
}

// Insets the button by one pixel and adds 4 pixels of padding. The text is centred vertically, but
// never placed above the top when the font is taller than the button. Example: a 100×22 button at
// x=0 with an icon, and a font 14 high: inner rect starts at (1,1), 98×20; x=1+4+17=22,
// y=1+(20−14)/2=4, right edge 98−2=96.
QRect WindowButtonBar::CaptionRect(int index, bool down) const {
  const QRect button = ButtonRect(index).adjusted(1, 1, -1, -1);
  int x = button.left() + 4;
  int y = std::max(button.top(), button.top() + (button.height() - fontMetrics().height()) / 2);
  // A pressed button's text moves one pixel right and down.
  if (down) {
    ++x;
    ++y;
  }
  if (!buttons_[index].icon.isNull()) x += kIconSize + 1;
  return QRect(QPoint(x, y), QPoint(button.right() - 2, button.bottom() - 1));
}

QString WindowButtonBar::ShownCaption(int index) const {
  if (index < 0 || index >= buttons_.size()) return {};
  const QString& caption = buttons_[index].caption;
  const QFontMetrics metrics = fontMetrics();
  const QString ellipsis(QChar(0x2026));
  const int room = CaptionRect(index, false).width();
  // Gets the full length, the room and the full width, plus a measure for each prefix with the
  // ellipsis. It returns how many characters to keep.
  const size_t keep = shell::CaptionCharsThatFit(
      static_cast<size_t>(caption.size()), room, metrics.horizontalAdvance(caption),
      [&](size_t n) { return metrics.horizontalAdvance(caption.left(static_cast<qsizetype>(n)) + ellipsis); });
  // When every character fits, the caption is shown as it is, with no ellipsis.
  return keep == static_cast<size_t>(caption.size()) ? caption : caption.left(static_cast<qsizetype>(keep)) + ellipsis;
}

void WindowButtonBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  const shell::ButtonPalette colours{ToRgb(hotColour_), ToRgb(selectedColour_), ToRgb(regularColour_)};
  for (int i = 0; i < buttons_.size(); ++i) {
    // Shown pressed only while the mouse is still over the pressed button. Dragging off makes it
    // look released.
    const bool down = i == down_ && i == hot_;
    QRect box = ButtonRect(i).adjusted(1, 1, -1, -1);
    const auto chosen = shell::ChooseButtonColours({i == hot_, i == selected_, false}, colours);
    // With no fill chosen, the button shows the bar's background. A frame is drawn only on a
    // filled button.
    if (chosen.fill) {
      painter.fillRect(box, ToColour(*chosen.fill));
      if (chosen.frame) {
        painter.setPen(ToColour(*chosen.frame));
        // Shrunk by one pixel, because an outline drawn with the pen reaches one pixel beyond the
        // rect's width and height.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
      }
    }
    const QRect text = CaptionRect(i, down);
    if (!buttons_[i].icon.isNull()) {
      // The icon is centred in the box and shifts down with the caption when pressed.
      const int iconY = box.top() + (box.height() - kIconSize) / 2 + (down ? 1 : 0);
      buttons_[i].icon.paint(&painter, QRect(text.left() - kIconSize - 2, iconY, kIconSize, kIconSize));
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ShownCaption(i));
  }
}

void WindowButtonBar::mousePressEvent(QMouseEvent* event) {
  // Recorded for every mouse button; only the left button sets down_.
  pressed_ = ButtonAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton) {
    down_ = pressed_;
    update();
  }
  QWidget::mousePressEvent(event);
}

void WindowButtonBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const int released = ButtonAt(event->position().toPoint());
    const int wasDown = down_;
    down_ = -1;
    update();
    // Activates only when the release lands on the same button that was pressed, so releasing
    // elsewhere cancels.
    if (released >= 0 && released == wasDown) ActivateButton(released);
  }
  QWidget::mouseReleaseEvent(event);
}

void WindowButtonBar::mouseMoveEvent(QMouseEvent* event) {
  const int hot = ButtonAt(event->position().toPoint());
  // Repaints only when the hovered button changes.
  if (hot != hot_) {
    hot_ = hot;
    update();
  }
  QWidget::mouseMoveEvent(event);
}

void WindowButtonBar::leaveEvent(QEvent* event) {
  // Leaving the bar clears the hover highlight.
  hot_ = -1;
  update();
  QWidget::leaveEvent(event);
}

bool WindowButtonBar::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = ButtonAt(help->pos());
    if (index >= 0 && !buttons_[index].hint.isEmpty()) {
      // Passing the button's rect hides the tip once the mouse leaves that button.
      QToolTip::showText(help->globalPos(), buttons_[index].hint, this, ButtonRect(index));
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    // Returns true in both cases, so QWidget never handles the tooltip event itself.
    return true;
  }
  return QWidget::event(event);
}

}  // namespace shell
