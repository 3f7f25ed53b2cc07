#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class QMdiArea;
class QMdiSubWindow;

namespace shell {

// One button for each document window of the frame's MDI area: the active
// window's button is selected, a click brings its window to the front, and a
// window's button goes with the window.
class WindowButtonBar : public QWidget {
  Q_OBJECT

 public:
  explicit WindowButtonBar(QMdiArea* area, QWidget* parent = nullptr);

  // Does nothing when the window has a button already.
  void AddWindow(QMdiSubWindow* window, const QIcon& icon, const QString& hint);
  QMdiSubWindow* WindowForButton(int index) const;
  int ButtonOfWindow(const QMdiSubWindow* window) const;
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  QString Caption(int index) const;
  void SetCaption(QMdiSubWindow* window, const QString& caption);
  int SelectedIndex() const { return selected_; }
  // The button under the mouse at the last press on the bar, -1 when none.
  int PressedIndex() const { return pressed_; }
  // The button at a point of the bar, -1 when none.
  int ButtonAt(const QPoint& point) const;
  QRect ButtonRect(int index) const;

  // Selects the button, brings its window to the front (restored when it was
  // minimised) and gives it the keyboard.
  void ActivateButton(int index);
  // Closes the windows last to first; false when a window's prompt stopped the series.
  bool CloseAll();
  void MinimizeAll();
  // Minimises one window so that it stays an icon.
  void MinimizeWindow(QMdiSubWindow* window);

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  QSize ButtonSize() const { return buttonSize_; }
  void SetRegularButtonColor(const QColor& colour);
  void SetSelectedButtonColor(const QColor& colour);
  void SetHotButtonColor(const QColor& colour);
  // The caption as painted in the button (ending in an ellipsis when it does not fit).
  QString ShownCaption(int index) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // A button click brought a window to the front.
  void WindowActivated(QMdiSubWindow* window);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct Button {
    QPointer<QMdiSubWindow> window;
    // The same window as a plain object: it still identifies the window while
    // it is being destroyed, when the pointer above may no longer be read.
    const QObject* identity = nullptr;
    QString caption;
    QString hint;
    QIcon icon;
  };

  void FollowActiveWindow(QMdiSubWindow* window);
  void WindowGone(QObject* window);
  // Drops the buttons of windows that have left the area.
  void ForgetClosedWindows();
  void UpdateHeight();
  int RowsHeight() const;
  QRect CaptionRect(int index, bool down) const;

  QMdiArea* area_;
  QList<Button> buttons_;
  int selected_ = -1;
  int pressed_ = -1;
  int hot_ = -1;
  int down_ = -1;
  bool autoSize_ = false;
  QSize buttonSize_{100, 22};
  std::optional<QColor> hotColour_;
  std::optional<QColor> regularColour_;
  std::optional<QColor> selectedColour_;
};

}  // namespace shell
