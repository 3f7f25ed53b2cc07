#pragma once

#include <QMenu>
#include <QPointer>

#include "engine/widget/HexGridWidget.h"

namespace engine {

// The control the editor window creates: backs up the previous file when a
// modified document is saved under its own name, fires OnDblClick after the
// byte under the pointer is selected, and offers a popup menu for the offset
// column and the ruler.
class EditorHexGrid : public HexGridWidget {
  Q_OBJECT

 public:
  explicit EditorHexGrid(QWidget* parent = nullptr);

  QMenu* OffsetPopupMenu() const { return offsetPopupMenu_; }
  // The menu is dropped automatically when it is destroyed.
  void SetOffsetPopupMenu(QMenu* menu) { offsetPopupMenu_ = menu; }

 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QPointer<QMenu> offsetPopupMenu_;
};

}  // namespace engine
