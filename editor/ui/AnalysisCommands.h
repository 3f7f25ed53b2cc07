#pragma once

#include <QObject>
#include <vector>

#include "editor/core/DateTimeScan.h"

class QWidget;
namespace engine {
class EditorHexGrid;
}

namespace editor {

class DataInspector;
class NotepadPanel;

// The Tools menu's analysis of one document window: the string search and
// the date-time search write their findings at the end of the notepad; the
// date-time search's results are also marked in the grid until cleared.
class AnalysisCommands : public QObject {
  Q_OBJECT

 public:
  inline static const QString kCancelled = QStringLiteral("(cancelled)");
  // Sectors of a disk that could not be read: they read as zeros and hold nothing found.
  inline static const QString kSkippedUnreadable = QStringLiteral("(%1 unreadable sector(s) skipped)");

  // The dialogs and the progress window open over dialogParent, which also owns the commands.
  AnalysisCommands(engine::EditorHexGrid& grid, NotepadPanel& notepad, const DataInspector& inspector,
                   QWidget* dialogParent);

  void StringSearch();
  void DateSearch();
  void ClearResults();
  const std::vector<SearchResult>& Results() const { return results_; }

 private:
  void AppendToNotepad(const std::string& lines);
  // The line that tells how many unreadable sectors of a disk the scan could not look at.
  void AppendSkipped(std::string& lines) const;

  engine::EditorHexGrid& grid_;
  NotepadPanel& notepad_;
  const DataInspector& inspector_;
  QWidget* dialogParent_;
  std::vector<SearchResult> results_;
};

}  // namespace editor
