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
  // Appends lines the program wrote (scan results, dump notes) and opens the
  // panel so they are seen.
  void AppendResults(const QString& text);

 signals:
  void expandedChanged(bool expanded);

 private:
  QToolButton* header_;
  Notepad* notepad_;
  QTabBar* tsText_;
  // Collapsed to its bar until there is something to read: an empty notepad
  // would take the rows of the grid.
  bool expanded_ = false;
};

}  // namespace editor
