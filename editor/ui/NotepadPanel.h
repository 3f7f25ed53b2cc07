#pragma once

#include <QWidget>

class QTabBar;
class QToolButton;

namespace editor {

class Notepad;

// The collapsible panel at the bottom of the document window: a header
// button, the notepad and, under it, a one-tab strip used as its status line.
class NotepadPanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kExpandedHeight = 250;

  explicit NotepadPanel(QWidget* parent = nullptr);

  Notepad* Editor() const { return notepad_; }
  QTabBar* StatusStrip() const { return tsText_; }
  bool Expanded() const { return expanded_; }
  void SetExpanded(bool expanded);

 signals:
  void expandedChanged(bool expanded);

 private:
  QToolButton* header_;
  Notepad* notepad_;
  QTabBar* tsText_;
  bool expanded_ = true;
};

}  // namespace editor
