#pragma once

#include <QFileSystemWatcher>
#include <QFrame>
#include <QString>
#include <QTimer>

#include "engine/core/DiskChange.h"

class QLabel;
class QPushButton;
namespace engine {
class EditorHexGrid;
}

namespace editor {

// The notice above the grid that another program changed the document's
// file: it watches the file and its folder, and when the file is written,
// cut short, replaced or deleted it says so at once and offers Reload or
// keeping the document's version. Until the user chooses, saving under the
// document's name is refused by the document itself.
class DiskChangeBar : public QFrame {
  Q_OBJECT

 public:
  DiskChangeBar(engine::EditorHexGrid* grid, QWidget* parent = nullptr);

  // Watches the file at path from now on; an empty path watches nothing.
  void Watch(const QString& path);
  // Looks at the file now and shows or hides the notice.
  void Check();

 signals:
  void reloadRequested();

 private:
  void KeepVersion();
  void Rearm();

  engine::EditorHexGrid* grid_;
  QLabel* text_;
  QPushButton* reload_;
  QPushButton* keep_;
  QFileSystemWatcher watcher_;
  // Many events come for one write: the file is looked at once they settle.
  QTimer settle_;
  QString path_;
  engine::DiskChange shown_;
};

}  // namespace editor
