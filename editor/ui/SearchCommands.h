#pragma once

#include <QObject>

#include "editor/ui/SearchDialogs.h"
#include "engine/core/SearchCommands.h"

class QWidget;
namespace engine {
class EditorHexGrid;
}

namespace editor {

// Find, Find Next, Find Previous and Replace of one document window, with
// the window's find and replace states: the texts and options used last and
// the bytes made of them. The two states are independent: Find Next repeats
// the last Find, never the last Replace.
class SearchCommands : public QObject {
  Q_OBJECT

 public:
  inline static const QString kNoMatch = QStringLiteral("No match found.");
  // The count of a Replace All, worded as the program always worded it.
  inline static const QString kReplacementCount = QStringLiteral("%1 replacements.");
  // Sectors of a disk that could not be read, and so were not searched.
  inline static const QString kSkippedUnreadable = QStringLiteral("%1 unreadable sector(s) were skipped.");

  // The dialogs and messages open over dialogParent, which also owns the commands.
  SearchCommands(engine::EditorHexGrid& grid, QWidget* dialogParent);

  void Find();
  void FindNext();
  void FindPrevious();
  void Replace();

  const FindRequest& LastFind() const { return find_; }
  const engine::SearchData& FindData() const { return findData_; }

 private:
  void Search(bool forward);

  engine::EditorHexGrid& grid_;
  QWidget* dialogParent_;
  FindRequest find_;
  engine::SearchData findData_;
  ReplaceRequest replace_;
};

}  // namespace editor
