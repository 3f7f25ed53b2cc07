#pragma once

#include <QObject>

class QAction;
class QActionGroup;
class QMenu;

namespace editor {
class EditorWindow;

// The Edit, Format and Tools menus of one document window. The main window
// shows them in its menu bar while the window is active.
class EditorMenus : public QObject {
  Q_OBJECT

 public:
  explicit EditorMenus(EditorWindow* editor);
  ~EditorMenus() override;

  QMenu* Edit() const { return edit_; }
  QMenu* Format() const { return format_; }
  QMenu* Tools() const { return tools_; }
  // The grid's context menu: the Edit menu's own commands, so their states match.
  QMenu* HexPopup() const { return hexPopup_; }
  QAction* Action(const QString& objectName) const;

  // Brings every check mark in line with the control's properties.
  void StorageAfterLoadProps();
  // The idle update: what can be done now, and the Undo caption.
  void UpdateStates();

 private:
  QAction* AddChoice(QMenu* menu, const QString& caption, const QString& name, QActionGroup* group,
                     const std::function<void()>& apply);
  QAction* AddToggle(QMenu* menu, const QString& caption, const QString& name, const std::function<void(bool)>& apply);
  void Apply(const std::function<void()>& change);

  EditorWindow* editor_;
  QMenu* edit_;
  QMenu* format_;
  QMenu* tools_;
  QMenu* hexPopup_;
};

}  // namespace editor
