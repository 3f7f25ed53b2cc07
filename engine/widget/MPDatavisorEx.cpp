/*
 * The variant of the control the editor window uses: it turns on backups on save, emits
 * doubleClicked after the base handling of a double click, and shows the offset popup menu, when
 * one is set, for keyboard context-menu requests or for clicks in the fixed offset column or
 * header rows.
 */
#include "MPDatavisorEx.h"

#include <QContextMenuEvent>
#include <QMenu>

TMPDatavisorEx::TMPDatavisorEx(QWidget* parent) : TCustomMPDatavisor(parent) {
  // Overrides the base constructor's setting, which turns backups off.
  SetCreateBackup(true);
}

void TMPDatavisorEx::mouseDoubleClickEvent(QMouseEvent* event) {
  TCustomMPDatavisor::mouseDoubleClickEvent(event);
  emit doubleClicked();
}

void TMPDatavisorEx::contextMenuEvent(QContextMenuEvent* event) {
  if (offsetPopupMenu_) {
    const engine::GridViewport& view = Viewport();
    const QPoint at = viewport()->mapFromGlobal(event->globalPos());
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    // A keyboard request always uses the offset menu, which then appears at the viewport's
    // top-left corner; a mouse request uses it only when the point lies left of the fixed column
    // width or above the fixed header height.
    if (keyboard || at.x() < view.FixedWidth() || at.y() < view.FixedHeight()) {
      offsetPopupMenu_->popup(keyboard ? viewport()->mapToGlobal(QPoint(0, 0)) : event->globalPos());
      event->accept();
      return;
    }
  }
  // Clicks on the data cells, or having no offset menu, fall back to the base context-menu
  // handling.
  TCustomMPDatavisor::contextMenuEvent(event);
}
