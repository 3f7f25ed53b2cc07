/*
 * Hosts the hex-grid editor in a Qt scroll area: the inherited HexEditor holds the document and
 * layout, and this class answers its hooks with repaints, scroll-bar updates and signals. Qt key,
 * mouse and wheel events are translated into InputState and NavKey values and passed to the
 * GridNavigator, or to the editing calls when the navigator declines them. Painting builds a
 * PaintContext from the resolved colours, bookmark images and glyph cache and hands it to
 * GridPainter. Selection, modified-flag and file-name signals are gathered by
 * ScheduleNotifications and sent together on a later event-loop turn. The syncingBars_ flag stops
 * bar updates made here from feeding back into SetTopRow or SetLeftCol.
 */
#include "engine/widget/HexGridWidget.h"

#include <QMessageBox>
#include <QMetaMethod>

#include <QFocusEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <utility>

#include "engine/core/EngineErrors.h"
#include "engine/core/Translation.h"

namespace engine {

namespace {

// Drops the alpha byte, keeping only the 24-bit RGB value the grid colours use.
engine::Rgb ToRgb(const QColor& c) { return static_cast<engine::Rgb>(c.rgb() & 0xFFFFFFu); }

// Maps a Qt key to the navigator's key set; digit is -1 unless the result is NavKey::Digit, when
// it holds 0..9.
engine::NavKey NavKeyOf(const QKeyEvent* event, int& digit) {
  digit = -1;
  switch (event->key()) {
    case Qt::Key_Left: return engine::NavKey::Left;
    case Qt::Key_Right: return engine::NavKey::Right;
    case Qt::Key_Up: return engine::NavKey::Up;
    case Qt::Key_Down: return engine::NavKey::Down;
    case Qt::Key_PageUp: return engine::NavKey::PageUp;
    case Qt::Key_PageDown: return engine::NavKey::PageDown;
    case Qt::Key_Home: return engine::NavKey::Home;
    case Qt::Key_End: return engine::NavKey::End;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return engine::NavKey::Tab;
    case Qt::Key_T: return engine::NavKey::T;
    case Qt::Key_A: return engine::NavKey::A;
    case Qt::Key_Shift: return engine::NavKey::Shift;
    case Qt::Key_Insert: return engine::NavKey::Insert;
    default: break;
  }
  // This relies on Qt::Key_0..Key_9 being consecutive, so Key_7 - Key_0 gives 7.
  if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
    digit = event->key() - Qt::Key_0;
    return engine::NavKey::Digit;
  }
  // Shift turns the digit keys into symbols on most layouts; X11 key codes
  // 10..19 are the digit row 1..9, 0 whatever the layout says.
  const quint32 code = event->nativeScanCode();
  if (QGuiApplication::platformName() == QLatin1String("xcb") && code >= 10 && code <= 19) {
    // For example, code 10 gives 1 and code 19 gives (19 - 9) % 10 = 0.
    digit = static_cast<int>((code - 9) % 10);
    return engine::NavKey::Digit;
  }
  return engine::NavKey::None;
}

}  // namespace

// The order matters: the colour hook is installed before the first ResolveColors, and metrics are
// set before NewDocument so the empty document is laid out with a real cell size.
HexGridWidget::HexGridWidget(QWidget* parent) : QAbstractScrollArea(parent), navigator_(*this) {
  SetCreateBackup(false);
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(11);
  setFont(font);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Any colour role change recomputes the whole resolved table rather than only the role that
  // changed.
  Colors().OnChange = [this](engine::GridColors::Role) {
    ResolveColors();
    viewport()->update();
  };
  ResolveColors();
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &HexGridWidget::VerticalAction);
  // Dragging the thumb arrives here; when the row range is too large for an int the bar value is
  // scaled, so it is mapped back to a row before the grid is moved.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!syncingBars_)
      SetTopRow(engine::ScrollRangeMap(Viewport().MaxTopRow() - engine::kFirstDataRow).FromBar(value) +
                engine::kFirstDataRow);
  });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!syncingBars_) SetLeftCol(value + engine::kFirstHexCol);
  });
  // The caret blinks every 530 ms, and only its own cell is repainted on each toggle.
  caretBlink_.setInterval(530);
  connect(&caretBlink_, &QTimer::timeout, this, [this] {
    caretOn_ = !caretOn_;
    viewport()->update(CellRectOf(Col(), Row()));
  });
  selectTimer_.setInterval(60);
  // Every 60 ms this feeds the last known pointer position to the navigator for as long as a mouse
  // selection is in progress.
  connect(&selectTimer_, &QTimer::timeout, this, [this] {
    if (!navigator_.Selecting()) {
      selectTimer_.stop();
      return;
    }
    // The timer runs only between a left press and its release.
    engine::InputState input = InputOf(QGuiApplication::keyboardModifiers(), Qt::LeftButton);
    navigator_.SelectingTimer(lastMouse_.x(), lastMouse_.y(), input);
  });
  UpdateMetrics();
  NewDocument("");
}

// Each PopBusyCursor undoes one level of the busy nesting, so the loop leaves no override cursor
// behind.
HexGridWidget::~HexGridWidget() {
  // A destroyed control must not leave the application busy.
  while (BusyDepth() > 0) PopBusyCursor();
}

// --- document and grid hooks ---

void HexGridWidget::Changed() {
  // The base runs first so the document state is settled before listeners react to changed().
  engine::HexEditor::Changed();
  emit changed();
  ScheduleNotifications();
}

void HexGridWidget::ShowBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

void HexGridWidget::RestoreCursor() { QGuiApplication::restoreOverrideCursor(); }

void HexGridWidget::Invalidate() {
  viewport()->update();
  // A save repaints without a change of its own.
  ScheduleNotifications();
}

// Fixed header rows (below kFirstDataRow) always repaint from y = 0, and data rows are clipped to
// the rows that can be seen; if nothing visible remains, no repaint is requested.
void HexGridWidget::InvalidateCells(int colFrom, int64_t rowFrom, int colTo, int64_t rowTo) {
  const engine::GridViewport& view = Viewport();
  if (rowFrom > rowTo) std::swap(rowFrom, rowTo);
  // Only data rows are clamped to the top row; a fixed row keeps its own index, because fixed rows
  // stay on screen whatever the scroll position.
  const int64_t first = std::max(rowFrom, rowFrom >= engine::kFirstDataRow ? view.TopRow() : rowFrom);
  const int64_t last = std::min(rowTo, view.LastPartlyVisibleRow());
  if (first > last) return;
  const int64_t top = rowFrom < engine::kFirstDataRow ? 0 : view.RowTop(first);
  const int64_t bottom = rowTo < engine::kFirstDataRow ? view.FixedHeight() : view.RowTop(last) + view.DataRowHeight();
  (void)colFrom;
  (void)colTo;
  // Whole widths: a row's offset cell and both fields change together.
  viewport()->update(QRect(0, static_cast<int>(top), viewport()->width(), static_cast<int>(bottom - top)));
}

// Only a flag is set here, so a burst of caret moves produces a single selectionChanged.
void HexGridWidget::PostSelectionChanged() {
  selectionPending_ = true;
  ScheduleNotifications();
}

void HexGridWidget::GridChanged() { UpdateScrollBars(); }

void HexGridWidget::ScrollChanged() {
  UpdateScrollBars();
  emit topLeftChanged();
}

void HexGridWidget::CaretChanged() {
  // Without focus the caret is not drawn, so there is no blink to restart.
  if (hasFocus()) RestartCaretBlink();
}

void HexGridWidget::BookmarkChanged() {
  engine::HexEditor::BookmarkChanged();
  emit bookmarkChanged();
}

void HexGridWidget::InsertModeChanged() {
  engine::HexEditor::InsertModeChanged();
  emit insertModeChanged();
}

// At most one delivery is queued at a time; later calls in the same turn only add to what it
// reports.
void HexGridWidget::ScheduleNotifications() {
  if (notificationsPending_) return;
  notificationsPending_ = true;
  // The queued call runs after the current operation returns to the event loop, so listeners see
  // its final state.
  QMetaObject::invokeMethod(
      this, [this] { DeliverNotifications(); }, Qt::QueuedConnection);
}

// Each signal fires only when its value differs from the one last reported, so a modified flag
// that is set and then cleared within one turn emits nothing.
void HexGridWidget::DeliverNotifications() {
  notificationsPending_ = false;
  if (std::exchange(selectionPending_, false)) {
    DeliverSelectionChanged();
    emit selectionChanged();
  }
  const bool modified = Modified();
  if (modified != reportedModified_) {
    reportedModified_ = modified;
    emit modifiedChanged(modified);
  }
  if (FileName() != reportedFileName_) {
    reportedFileName_ = FileName();
    emit fileNameChanged();
  }
}

char16_t HexGridWidget::DisplayChar(uint8_t byte) const {
  // The byte in the character set of the field, shown as Windows-1252 text.
  const uint8_t ansi = engine::ByteToDisplay(Translation(), byte, 0);
  return engine::IsNonDisplayable(ansi) ? MaskChar() : engine::AnsiToUnicode(ansi);
}

// Only the leftmost column, where bookmarks are drawn, is repainted.
void HexGridWidget::SetBookmarkBitmap(const QImage& strip) {
  bookmarkImages_.SetStrip(strip);
  viewport()->update(QRect(0, 0, Viewport().ColWidth(0), viewport()->height()));
}

// --- metrics, colours, scroll bars ---

void HexGridWidget::UpdateMetrics() {
  const QFontMetrics metrics(font());
  // The width of 'w' is used as the cell width, which assumes a fixed-pitch font.
  SetTextMetrics(metrics.horizontalAdvance(QLatin1Char('w')), metrics.height());
}

// Each colour role is resolved once per palette or colour change, so painting does not repeat the
// lookups.
void HexGridWidget::ResolveColors() {
  const QPalette& pal = palette();
  const auto resolve = [&](engine::ColorValue c) -> engine::Rgb {
    // A literal colour has its lowest and third bytes swapped, so 0x0000FF becomes 0xFF0000; a
    // system colour takes its value from the palette role that matches it.
    if (!engine::IsSystemColor(c)) return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    switch (static_cast<engine::SystemColor>(c & 0xFF)) {
      case engine::SystemColor::Window: return ToRgb(pal.color(QPalette::Base));
      case engine::SystemColor::WindowText: return ToRgb(pal.color(QPalette::Text));
      case engine::SystemColor::BtnFace: return ToRgb(pal.color(QPalette::Button));
      case engine::SystemColor::BtnShadow: return ToRgb(pal.color(QPalette::Dark));
      case engine::SystemColor::BtnHighlight: return ToRgb(pal.color(QPalette::Light));
    }
    // An unknown system colour index resolves to black.
    return 0;
  };
  for (int i = 0; i < engine::GridColors::kCount; ++i) {
    resolved_.value[i] = resolve(Colors().Get(static_cast<engine::GridColors::Role>(i)));
  }
  resolved_.fontColor = ToRgb(pal.color(QPalette::Text));
}

void HexGridWidget::UpdateScrollBars() {
  const engine::GridViewport& view = Viewport();
  syncingBars_ = true;
  // The rows are mapped through ScrollRangeMap because the row count can exceed the int range of a
  // QScrollBar.
  const engine::ScrollRangeMap rows(view.MaxTopRow() - engine::kFirstDataRow);
  QScrollBar* v = verticalScrollBar();
  v->setRange(0, rows.BarMaximum());
  // When the range is scaled, the page step is scaled too; for example, 40 visible rows with a bar
  // maximum of 1000 and a MaxTopRow of 1,000,000 gives 0 and is raised to 1.
  v->setPageStep(rows.Scaled() ? std::max(1, static_cast<int>(int64_t{view.VisibleRowCount()} * rows.BarMaximum() /
                                                              std::max<int64_t>(1, view.MaxTopRow())))
                               : view.VisibleRowCount());
  v->setSingleStep(1);
  v->setValue(rows.ToBar(view.TopRow() - engine::kFirstDataRow));
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, view.MaxLeftCol() - engine::kFirstHexCol);
  h->setPageStep(view.VisibleColCount());
  h->setValue(view.LeftCol() - engine::kFirstHexCol);
  syncingBars_ = false;
}

// Line and page steps move by exact rows even when the bar's range is scaled.
void HexGridWidget::VerticalAction(int action) {
  // Qt has already moved the slider for this action but has not yet applied the value, so setting
  // the slider position below replaces the scaled step.
  const engine::GridViewport& view = Viewport();
  int64_t top = view.TopRow();
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: top += 1; break;
    case QAbstractSlider::SliderSingleStepSub: top -= 1; break;
    case QAbstractSlider::SliderPageStepAdd: top += view.VisibleRowCount(); break;
    case QAbstractSlider::SliderPageStepSub: top -= view.VisibleRowCount(); break;
    case QAbstractSlider::SliderToMinimum: top = engine::kFirstDataRow; break;
    case QAbstractSlider::SliderToMaximum: top = view.MaxTopRow(); break;
    // Drags and other actions are left to the valueChanged handler.
    default: return;
  }
  SetTopRow(top);
  const engine::ScrollRangeMap rows(Viewport().MaxTopRow() - engine::kFirstDataRow);
  syncingBars_ = true;
  // Set from the grid's clamped top row, so a step past either end stops at the limit.
  verticalScrollBar()->setSliderPosition(rows.ToBar(Viewport().TopRow() - engine::kFirstDataRow));
  syncingBars_ = false;
}

// The grid is moved by SetTopRow and SetLeftCol from the bar signals and repaints through
// Invalidate, so the scroll area does nothing of its own here.
void HexGridWidget::scrollContentsBy(int, int) {}

QRect HexGridWidget::CellRectOf(int col, int64_t row) const {
  const engine::PixelRect r = Viewport().CellRect(col, row);
  return QRect(r.left, r.top, r.Width(), r.Height());
}

void HexGridWidget::RestartCaretBlink() {
  // The caret is shown at once and the timer restarted, so it is visible right after each move
  // rather than half-way through a blink.
  caretOn_ = true;
  caretBlink_.start();
  viewport()->update();
}

// --- painting ---

void HexGridWidget::SetDropMarker(int col, int64_t row) {
  // Repaints only when the marker moves; a negative col stores row -1 so that every 'none' marker
  // is the same value.
  if (col == dropMarkerCol_ && row == dropMarkerRow_) return;
  dropMarkerCol_ = col;
  dropMarkerRow_ = col < 0 ? -1 : row;
  viewport()->update();
}

// The context is rebuilt for each paint, so colour, palette and bookmark changes take effect at
// the next repaint.
void HexGridWidget::PaintGrid(QPainter& painter, const QRect& clip, bool withCaret) {
  PaintContext ctx;
  ctx.colors = &resolved_;
  ctx.buttonHighlight = palette().color(QPalette::Light);
  ctx.buttonShadow = palette().color(QPalette::Dark);
  ctx.bookmarks = &bookmarkImages_;
  ctx.onDrawCell = &OnDrawCell;
  ctx.charOf = [this](uint8_t b) { return DisplayChar(b); };
  ctx.glyphs = &glyphs_;
  ctx.dropMarkerCol = dropMarkerCol_;
  ctx.dropMarkerRow = dropMarkerRow_;
  painter.setFont(font());
  GridPainter gridPainter(*this, ctx);
  gridPainter.Paint(painter, clip);
  if (withCaret) gridPainter.PaintCaret(painter);
}

void HexGridWidget::paintEvent(QPaintEvent* event) {
  // The count is read before painting because painting can read sectors from disk and find more
  // that cannot be read.
  const int64_t unreadable = Doc().UnreadableCount();
  QPainter painter(viewport());
  PaintGrid(painter, event->rect(), hasFocus() && caretOn_);
  // Told after the paint: the window shows the count in its status bar.
  if (Doc().UnreadableCount() != unreadable) {
    // Queued so that listeners do not run inside the paint event.
    QMetaObject::invokeMethod(
        this, [this] { emit unreadableFound(); }, Qt::QueuedConnection);
  }
}

void HexGridWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The grid receives the viewport size, not the widget size, because the scroll bars take up
  // room.
  SetClientSize(viewport()->width(), viewport()->height());
  // The caret is placed again once the resize has settled.
  QMetaObject::invokeMethod(
      this, [this] { UpdateCaret(); }, Qt::QueuedConnection);
}

void HexGridWidget::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // A font change only updates the cell metrics; a palette change also re-resolves the system
  // colours and repaints.
  if (event->type() == QEvent::FontChange) {
    UpdateMetrics();
  } else if (event->type() == QEvent::PaletteChange) {
    ResolveColors();
    viewport()->update();
  }
}

// --- focus ---

void HexGridWidget::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The grid is told it has focus before the caret is placed and made to blink.
  SetFocused(true);
  UpdateCaret();
  RestartCaretBlink();
}

void HexGridWidget::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // The blink stops while the widget is unfocused, and the caret is then not painted.
  caretBlink_.stop();
  SetFocused(false);
}

bool HexGridWidget::focusNextPrevChild(bool next) {
  // With WantTabs the Tab key switches fields instead of moving the focus.
  if (WantTabs()) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

// --- keyboard ---

engine::InputState HexGridWidget::InputOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) const {
  return {mods.testFlag(Qt::ShiftModifier), mods.testFlag(Qt::ControlModifier), mods.testFlag(Qt::AltModifier),
          buttons.testFlag(Qt::LeftButton)};
}

void HexGridWidget::keyPressEvent(QKeyEvent* event) {
  int digit = -1;
  const engine::NavKey key = NavKeyOf(event, digit);
  // The keypad flag is dropped so that keypad arrows and digits act like the main keys.
  Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  // A press of the Shift key itself may not yet carry the Shift modifier, so it is added here.
  if (key == engine::NavKey::Shift) mods |= Qt::ShiftModifier;
  // Backtab is Shift+Tab.
  if (event->key() == Qt::Key_Backtab) mods |= Qt::ShiftModifier;
  const engine::InputState input = InputOf(mods, QGuiApplication::mouseButtons());
  bool handled = false;
  try {
    // Handlers are tried in order: navigation, then Backspace and Delete, then typed text; the
    // first that takes the key stops the rest.
    handled = navigator_.KeyDown(key, input, digit);
    if (!handled && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)) {
      handled =
          EditKeyDown(event->key() == Qt::Key_Backspace ? engine::EditKey::Backspace : engine::EditKey::Delete, input);
    }
    // Text typed with Ctrl or Alt is left as a shortcut; any other text is entered one code point
    // at a time.
    if (!handled && !input.ctrl && !input.alt && !event->text().isEmpty()) {
      for (const char32_t ch : event->text().toUcs4()) KeyChar(ch);
      handled = true;
    }
  } catch (const engine::EMPDatavisor& error) {
    ReportError(QString::fromStdString(error.what()));
    handled = true;
  }
  if (handled) {
    event->accept();
  } else {
    QAbstractScrollArea::keyPressEvent(event);
  }
}

// Sends a plain Right arrow with no modifiers through the same navigator path as a real key.
void HexGridWidget::SendRightKey() { navigator_.KeyDown(engine::NavKey::Right, engine::InputState{}); }

void HexGridWidget::ReportError(const QString& text) {
  // An exception must not cross Qt's event loop: the owner shows it, or the control does.
  if (isSignalConnected(QMetaMethod::fromSignal(&HexGridWidget::editError))) {
    emit editError(text);
  } else {
    QMessageBox::critical(this, QStringLiteral("Datavisor"), text);
  }
}

// --- mouse ---

void HexGridWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  lastMouse_ = pos;
  const bool left = event->button() == Qt::LeftButton;
  // leftButton follows the button that caused this press, not every button that is held.
  engine::InputState input = InputOf(event->modifiers(), event->buttons());
  input.leftButton = left;
  const engine::PressResult result = navigator_.MousePress(pos.x(), pos.y(), input, false);
  // The widget takes focus after the navigator has handled the press.
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  // The selection timer runs only when the grid took a left press.
  if (left && result.gridHandled) selectTimer_.start();
  event->accept();
}

void HexGridWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  lastMouse_ = pos;
  const engine::InputState input = InputOf(event->modifiers(), event->buttons());
  // The pointer shape is set on every move, before the navigator acts on the move.
  viewport()->setCursor(navigator_.ArrowCursorAt(pos.x(), pos.y(), input) ? Qt::ArrowCursor : Qt::IBeamCursor);
  navigator_.MouseMove(pos.x(), pos.y(), input);
}

void HexGridWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  navigator_.MouseRelease(pos.x(), pos.y(), InputOf(event->modifiers(), event->buttons()));
  // Releasing the mouse always ends the timer, whatever the navigator did with the release.
  selectTimer_.stop();
}

void HexGridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const bool left = event->button() == Qt::LeftButton;
  engine::InputState input = InputOf(event->modifiers(), event->buttons());
  input.leftButton = left;
  // Handled first as a press flagged as a double click; a left double click then selects the byte
  // under the pointer.
  navigator_.MousePress(pos.x(), pos.y(), input, true);
  if (left) navigator_.SelectByteAt(pos.x(), pos.y());
  event->accept();
}

// Passes every viewport event straight to the base class.
bool HexGridWidget::viewportEvent(QEvent* event) { return QAbstractScrollArea::viewportEvent(event); }

// --- wheel ---

void HexGridWidget::wheelEvent(QWheelEvent* event) {
  // Wheel deltas are added up until they reach whole notches of 120, so high-resolution wheels
  // sending 40 three times give one notch; division truncates toward zero, so -50 gives 0 notches
  // and stays in the remainder.
  wheelRemainder_ += event->angleDelta().y();
  const int notches = wheelRemainder_ / 120;
  wheelRemainder_ -= notches * 120;
  event->accept();
  if (notches == 0) return;
  const Qt::KeyboardModifiers mods = event->modifiers();
  // When the navigator does not use the wheel for this modifier state, the notches zoom the font.
  if (!navigator_.Wheel(notches, InputOf(mods, Qt::NoButton))) ZoomFont(notches);
}

void HexGridWidget::ZoomFont(int notches) {
  // The font may be sized in pixels (the editor's is) or in points.
  QFont f = font();
  const bool pixels = f.pixelSize() > 0;
  const int before = pixels ? f.pixelSize() : f.pointSize();
  const int smallest = pixels ? 4 : 3;
  // The limits widen to include the current size, so a font already outside them is not pushed
  // back in; for example, 10 px with -8 notches gives clamp(2, 4, 96) = 4.
  const int size = std::clamp(before + notches, std::min(smallest, before), std::max(kLargestFontSize, before));
  if (size == before) return;
  if (pixels) {
    f.setPixelSize(size);
  } else {
    f.setPointSize(size);
  }
  // setFont raises a FontChange event, and changeEvent then updates the cell metrics.
  setFont(f);
}

}  // namespace engine
