/*
 * Connects the grid's viewport events to drag and drop. An event filter on the viewport turns drag
 * events into hover feedback and drops. A left press on a selected cell, followed by a move past
 * the platform's drag distance, starts a drag of the selection. A drop goes to MoveSelection when
 * the drag began here and the effect is Move, and to the clipboard controller's import otherwise.
 * dragging_ is true only while this control's own drag runs, and movedWithin_ tells StartDrag that
 * a move was already carried out, so the selection is not deleted a second time.
 */
#include "engine/widget/DropController.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <algorithm>

#include "engine/core/ClipboardData.h"
#include "engine/widget/ClipboardController.h"
#include "engine/widget/ClipboardMime.h"
#include "engine/widget/HexGridWidget.h"

namespace engine {

namespace {

// Maps an effect to the Qt action offered or accepted for it; None becomes IgnoreAction, which no
// possibleActions mask contains.
Qt::DropAction ActionOf(DropEffect effect) {
  switch (effect) {
    case DropEffect::Copy: return Qt::CopyAction;
    case DropEffect::Move: return Qt::MoveAction;
    case DropEffect::Link: return Qt::LinkAction;
    case DropEffect::None: break;
  }
  return Qt::IgnoreAction;
}

// Reads back the action a drag ended with. Any action other than copy, move or link, IgnoreAction
// included, counts as None.
DropEffect EffectOfAction(Qt::DropAction action) {
  switch (action) {
    case Qt::CopyAction: return DropEffect::Copy;
    case Qt::MoveAction: return DropEffect::Move;
    case Qt::LinkAction: return DropEffect::Link;
    default: return DropEffect::None;
  }
}

}  // namespace

// The grid is the QObject parent, so this controller is destroyed with it. The filter goes on the
// viewport because drag and mouse events are delivered there.
DropController::DropController(HexGridWidget& grid, ClipboardController& clipboard)
    : QObject(&grid), grid_(grid), viewport_(grid.viewport()), clipboard_(clipboard) {
  viewport_->installEventFilter(this);
}

void DropController::SetOleDragDrop(bool value) {
  enabled_ = value;
  grid_.viewport()->setAcceptDrops(value);
  // Turning drops off also clears a pending press and any marker on screen, so no drag starts
  // afterwards and no marker is left behind.
  if (!value) {
    armedAt_.reset();
    HideMarker();
  }
}

int64_t DropController::DropPositionAt(QPoint point) const {
  const GridViewport& view = grid_.Viewport();
  const GridGeometry& geometry = grid_.Geometry();
  // Points outside the cells count as the nearest data cell.
  const int x = std::clamp(point.x(), view.FixedWidth(), std::max(view.FixedWidth(), view.VisibleGridRight() - 1));
  // Each upper bound goes through max because std::clamp needs the lower bound not to exceed the
  // upper one, which fails when the grid area is narrower or shorter than the fixed part.
  const int y = std::clamp(point.y(), view.FixedHeight(),
                           std::max(view.FixedHeight(), std::min(view.ClientHeight(), view.VisibleGridBottom()) - 1));
  GridCell cell{};
  // With no cell under the clamped point, the drop goes to the end of the data.
  if (!view.MouseCoord(x, y, cell)) return grid_.DataSize();
  cell.col = std::clamp(cell.col, kFirstHexCol, geometry.LastCol());
  // The separator column holds no byte, so a point on it drops at the row's first character cell.
  if (cell.col == geometry.SeparatorCol()) cell.col = geometry.FirstCharCol();
  cell.row = std::clamp<int64_t>(cell.row, kFirstDataRow, std::max<int64_t>(kFirstDataRow, grid_.RowCount() - 1));
  return DropPosition(grid_, grid_.PositionAt(cell.col, cell.row));
}

DropEffect DropController::EffectOf(const QDropEvent& event) const {
  const QMimeData* mime = event.mimeData();
  // Read-only views refuse every drop, whatever is offered.
  if (!mime || grid_.ReadOnlyView()) return DropEffect::None;
  const std::vector<ClipFormat> candidates =
      OfferedCandidates(clipmime::OfferedFormats(*mime), clipboard_.SupportsOtherClipFormats());
  if (candidates.empty()) return DropEffect::None;
  const Qt::KeyboardModifiers mods = event.modifiers();
  // fromThisControl holds only while this controller's own drag runs and the event comes from its
  // viewport.
  const DropEffect effect = DropEffectFor({.fromThisControl = dragging_ && event.source() == grid_.viewport(),
                                           .readOnly = grid_.ReadOnlyView(),
                                           .noSizeChange = grid_.NoSizeChange(),
                                           .ctrl = (mods & Qt::ControlModifier) != 0,
                                           .shift = (mods & Qt::ShiftModifier) != 0,
                                           .fileList = candidates.front() == ClipFormat::FileList});
  // When the source does not offer the chosen effect's action, Copy is returned instead; Hover
  // then refuses the drag if copy is not offered either.
  return event.possibleActions() & ActionOf(effect) ? effect : DropEffect::Copy;
}

void DropController::Hover(QDropEvent& event) {
  const DropEffect effect = EffectOf(event);
  if (effect == DropEffect::None || !(event.possibleActions() & ActionOf(effect))) {
    HideMarker();
    event.ignore();
    return;
  }
  const QPoint point = event.position().toPoint();
  AutoScroll(point);
  const int64_t p = DropPositionAt(point);
  GridCell under{};
  // The marker follows the field under the pointer: over a character column it lands on the drop
  // position's character cell, anywhere else on its hex cell.
  const bool charField = grid_.Viewport().MouseCoord(point.x(), point.y(), under) && grid_.Geometry().IsCharCol(under.col);
  const GridCell cell = grid_.Geometry().CellOf(p, charField);
  grid_.SetDropMarker(cell.col, cell.row);
  event.setDropAction(ActionOf(effect));
  event.accept();
}

// Each call scrolls at most one row and one column. Example: with last partly visible row 20, a
// pointer on row 19 or 20 moves the top row down by one; a pointer on the top row moves it up
// unless it is already the first data row.
void DropController::AutoScroll(QPoint point) {
  GridCell cell{};
  if (!grid_.Viewport().MouseCoord(point.x(), point.y(), cell)) return;
  const GridViewport& view = grid_.Viewport();
  if (cell.row >= view.LastPartlyVisibleRow() - 1 && cell.row >= view.TopRow()) {
    grid_.SetTopRow(grid_.TopRow() + 1);
  } else if (cell.row == view.TopRow() && view.TopRow() > kFirstDataRow) {
    grid_.SetTopRow(grid_.TopRow() - 1);
  }
  if (cell.col >= view.LastPartlyVisibleCol() && cell.col > kFirstHexCol) {
    grid_.SetLeftCol(grid_.LeftCol() + 1);
  } else if (cell.col == view.LeftCol() && view.LeftCol() > kFirstHexCol) {
    grid_.SetLeftCol(grid_.LeftCol() - 1);
  }
}

void DropController::Drop(QDropEvent& event) {
  HideMarker();
  const DropEffect effect = EffectOf(event);
  if (effect == DropEffect::None) {
    event.ignore();
    return;
  }
  const int64_t p = DropPositionAt(event.position().toPoint());
  // Unanswered until the bytes are in: the format dialog may still be
  // cancelled, and a source told Move deletes its data.
  event.setDropAction(Qt::IgnoreAction);
  event.ignore();
  bool done = false;
  try {
    // A move that started in this control is done in place. The flag tells StartDrag, still inside
    // exec, that no deletion follows.
    if (effect == DropEffect::Move && dragging_ && event.source() == grid_.viewport()) {
      done = MoveSelection(grid_, p);
      movedWithin_ = done;
    } else {
      done = clipboard_.ImportData(*event.mimeData(), ImportOperation::Drop, effect, p);
    }
  } catch (const std::exception& error) {
    // Errors from moving or importing are shown to the user; done stays false, so the drop is
    // refused.
    QMessageBox::critical(&grid_, QStringLiteral("Datavisor"), QString::fromStdString(error.what()));
  }
  if (!done) {
    event.setDropAction(Qt::IgnoreAction);
    event.ignore();
    return;
  }
  event.setDropAction(ActionOf(effect));
  event.accept();
  grid_.setFocus(Qt::OtherFocusReason);
}

void DropController::HideMarker() { grid_.SetDropMarker(-1, -1); }

void DropController::StartDrag() {
  armedAt_.reset();
  // The pending press was cleared first, so a refused drag is not retried on the next mouse move.
  if (!grid_.CanCopy()) return;
  const int32_t count = ClipboardCount(grid_.SelCount());
  const std::vector<uint8_t> bytes = grid_.Bytes().ReadRange(grid_.Selection().low, count);
  auto* drag = new QDrag(grid_.viewport());
  drag->setMimeData(clipmime::CopyData(bytes.data(), count, clipboard_.ClipboardAsHexText(), grid_.SwapNibbles(),
                                       CharacterFieldOf(grid_)));
  // Read-only views offer only copying, so no target can have the bytes deleted here.
  const Qt::DropActions allowed = grid_.ReadOnlyView() ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
  dragging_ = true;
  movedWithin_ = false;
  // exec blocks until the drag ends. Drops onto this same viewport arrive during it, which is why
  // dragging_ is set around the call.
  const Qt::DropAction result = drag->exec(allowed, Qt::CopyAction);
  dragging_ = false;
  HideMarker();
  try {
    // A move to elsewhere takes the bytes away from here; one within the
    // control has already been done as one step.
    if (EffectOfAction(result) == DropEffect::Move && !movedWithin_ && grid_.SelCount() > 0) grid_.DeleteSelection();
  } catch (const std::exception& error) {
    QMessageBox::critical(&grid_, QStringLiteral("Datavisor"), QString::fromStdString(error.what()));
  }
  movedWithin_ = false;
}

bool DropController::eventFilter(QObject* watched, QEvent* event) {
  // Events of other objects, and all events while drag and drop is off, pass through untouched.
  if (watched != viewport_ || !enabled_) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
      Hover(*static_cast<QDropEvent*>(event));
      return true;
    case QEvent::DragLeave:
      HideMarker();
      return true;
    case QEvent::Drop:
      Drop(*static_cast<QDropEvent*>(event));
      return true;
    // A press is armed only on a selected byte cell, not the fixed area or the separator. It still
    // returns false, so the grid handles the press as usual.
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      armedAt_.reset();
      if (mouse->button() != Qt::LeftButton || grid_.SelCount() == 0) return false;
      GridCell cell{};
      const QPoint point = mouse->position().toPoint();
      if (grid_.Viewport().MouseCoord(point.x(), point.y(), cell) && cell.col >= kFirstHexCol &&
          cell.row >= kFirstDataRow && cell.col != grid_.Geometry().SeparatorCol() &&
          grid_.IsSelected(grid_.PositionAt(cell.col, cell.row))) {
        armedAt_ = point;
      }
      return false;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (!armedAt_ || !(mouse->buttons() & Qt::LeftButton)) return false;
      const QPoint distance = mouse->position().toPoint() - *armedAt_;
      const int threshold = QApplication::startDragDistance();
      // Example: with a start distance of 10, a move of 10 pixels along each axis does not start a
      // drag, but 11 along either one does. The move that starts it is consumed.
      if (std::abs(distance.x()) <= threshold && std::abs(distance.y()) <= threshold) return false;
      StartDrag();
      return true;
    }
    case QEvent::MouseButtonRelease:
      // Releasing the button ends any pending drag start, so a click on the selection without
      // movement stays a plain click.
      armedAt_.reset();
      return false;
    default:
      return false;
  }
}

}  // namespace engine
