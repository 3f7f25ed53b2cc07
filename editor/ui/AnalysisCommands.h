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

  // The dialogs and the progress window open over dialogParent, which also owns the commands.
  AnalysisCommands(engine::EditorHexGrid& grid, NotepadPanel& notepad, const DataInspector& inspector,
                   QWidget* dialogParent);

  void StringSearch();
  void DateSearch();
  void ClearResults();
  const std::vector<SearchResult>& Results() const { return results_; }

 private:
  void AppendToNotepad(const std::string& lines);

  engine::EditorHexGrid& grid_;
  NotepadPanel& notepad_;
  const DataInspector& inspector_;
  QWidget* dialogParent_;
  std::vector<SearchResult> results_;
};

}  // namespace editor
