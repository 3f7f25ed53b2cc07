#pragma once

#include <QAbstractScrollArea>
#include <QTimer>

#include "engine/core/GridNavigator.h"
#include "engine/core/HexEditor.h"
#include "engine/widget/BookmarkImages.h"
#include "engine/widget/GridPainter.h"

namespace engine {

// The hex-grid control. The document, its layout, caret, selection and
// navigation rules live in the plain C++ HexGrid; this widget paints it,
// scrolls it, draws the caret and turns Qt events into grid and editing
// commands (HexEditor).
class HexGridWidget : public QAbstractScrollArea, public engine::HexEditor {
  Q_OBJECT

 public:
  explicit HexGridWidget(QWidget* parent = nullptr);
  ~HexGridWidget() override;

  DrawCellEvent OnDrawCell;

  // The bookmark images; a null image restores the built-in ones.
  void SetBookmarkBitmap(const QImage& strip);
  const BookmarkImages& BookmarkBitmap() const { return bookmarkImages_; }

  // Paints the grid as the viewport shows it (used by the paint handler and by benchmarks).
  void PaintGrid(QPainter& painter, const QRect& clip, bool withCaret);
  // The rectangle of a cell in viewport coordinates; empty when not visible.
  QRect CellRectOf(int col, int64_t row) const;
  engine::GridNavigator& Navigator() { return navigator_; }
  // The cell a drag would drop at (col -1: none), drawn as a bar at its left.
  void SetDropMarker(int col, int64_t row);
  int DropMarkerCol() const { return dropMarkerCol_; }
  int64_t DropMarkerRow() const { return dropMarkerRow_; }

 signals:
  // OnChange: after each edit, undo and redo, a new document and a load.
  void changed();
  // The caret or the selection moved; once per burst.
  void selectionChanged();
  // Modified() flipped: an edit, an undo back to the saved bytes, a save or a load.
  void modifiedChanged(bool modified);
  // FileName() changed: a load, a new document, a save under another name.
  void fileNameChanged();
  // Typing switched between insert and overwrite.
  void insertModeChanged();
  void bookmarkChanged();
  void topLeftChanged();
  // Painting came upon sectors of a disk that cannot be read (their count grew).
  void unreadableFound();
  // An editing key was refused with this message.
  void editError(const QString& text);

 protected:
  // Document and grid hooks.
  void Changed() override;
  void ShowBusyCursor() override;
  void RestoreCursor() override;
  void Invalidate() override;
  void InvalidateCells(int colFrom, int64_t rowFrom, int colTo, int64_t rowTo) override;
  void PostSelectionChanged() override;
  void GridChanged() override;
  void ScrollChanged() override;
  void CaretChanged() override;
  void BookmarkChanged() override;
  void InsertModeChanged() override;
  void SendRightKey() override;
  void ReportError(const QString& text);
  // The character the character field shows for a byte; non-displayable codes show MaskChar.
  virtual char16_t DisplayChar(uint8_t byte) const;

  // Qt events.
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

  // Ctrl+Shift+wheel: one point per notch, down only while at least 3 points.
  static constexpr int kLargestFontSize = 96;
  void ZoomFont(int notches);

 private:
  void UpdateMetrics();
  void UpdateScrollBars();
  void VerticalAction(int action);
  void ResolveColors();
  void RestartCaretBlink();
  engine::InputState InputOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) const;
  // The coalesced notifications of a burst, delivered together once the
  // operation is over, once per event-loop turn: the selection change, and
  // the modified flag and file name, which change inside loads, saves and
  // edits (a load's name only after its change).
  void ScheduleNotifications();
  void DeliverNotifications();

  engine::GridNavigator navigator_;
  BookmarkImages bookmarkImages_;
  GlyphCache glyphs_;
  engine::ResolvedColors resolved_;
  QTimer caretBlink_;
  QTimer selectTimer_;
  QPoint lastMouse_;
  bool caretOn_ = true;
  bool syncingBars_ = false;
  int wheelRemainder_ = 0;
  int dropMarkerCol_ = -1;
  int64_t dropMarkerRow_ = -1;
  bool notificationsPending_ = false;
  bool selectionPending_ = false;
  bool reportedModified_ = false;
  std::string reportedFileName_;
};

}  // namespace engine
