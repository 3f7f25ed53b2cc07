/*
 * A grid for the editor window: backups are on from construction, doubleClicked is emitted after
 * the base class handles the double click, and context menus can go to an offset menu.
 */
#include "engine/widget/EditorHexGrid.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace engine {

EditorHexGrid::EditorHexGrid(QWidget* parent) : HexGridWidget(parent) {
  SetCreateBackup(true);
}

void EditorHexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  HexGridWidget::mouseDoubleClickEvent(event);
  emit doubleClicked();
}

void EditorHexGrid::contextMenuEvent(QContextMenuEvent* event) {
  if (offsetPopupMenu_) {
    const engine::GridViewport& view = Viewport();
    const QPoint at = viewport()->mapFromGlobal(event->globalPos());
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    // Keyboard requests, and clicks over the offset column or ruler, open the offset menu; a
    // keyboard request opens it at the viewport's top-left.
    if (keyboard || at.x() < view.FixedWidth() || at.y() < view.FixedHeight()) {
      offsetPopupMenu_->popup(keyboard ? viewport()->mapToGlobal(QPoint(0, 0)) : event->globalPos());
      event->accept();
      return;
    }
  }
  HexGridWidget::contextMenuEvent(event);
}

}  // namespace engine
