#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

#include "engine/core/ClipboardImport.h"

class QDropEvent;

namespace engine {

class ClipboardController;
class HexGridWidget;

// Drag and drop of the control: a drop target for other programs' data and a
// drag source for the selection, both only while OleDragDrop is set. It holds
// the control by reference and works through its viewport's events.
class DropController : public QObject {
  Q_OBJECT

 public:
  DropController(HexGridWidget& grid, ClipboardController& clipboard);

  bool OleDragDrop() const { return enabled_; }
  void SetOleDragDrop(bool value);

  // The drop position under a viewport point (see engine::DropPosition).
  int64_t DropPositionAt(QPoint point) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The effect a drag over the control would have now; None when refused.
  DropEffect EffectOf(const QDropEvent& event) const;
  void Hover(QDropEvent& event);
  void Drop(QDropEvent& event);
  void AutoScroll(QPoint point);
  void HideMarker();
  void StartDrag();

  HexGridWidget& grid_;

  // The grid's viewport as it was when the filter was installed: events can

  // still arrive while the grid is being destroyed, when it must not be asked.

  QObject* viewport_;
  ClipboardController& clipboard_;
  bool enabled_ = false;
  std::optional<QPoint> armedAt_;
  bool dragging_ = false;
  bool movedWithin_ = false;
};

}  // namespace engine
