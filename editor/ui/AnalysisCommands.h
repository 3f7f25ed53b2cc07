#pragma once

#include <QObject>
#include <vector>

#include "editor/core/DateTimeScan.h"

namespace editor {

class EditorWindow;

// The Tools menu's analysis of one document window: the string search and
// the date-time search write their findings at the end of the notepad; the
// date-time search's results are also marked in the grid until cleared.
class AnalysisCommands : public QObject {
  Q_OBJECT

 public:
  inline static const QString kCancelled = QStringLiteral("(cancelled)");

  explicit AnalysisCommands(EditorWindow* editor);

  void StringSearch();
  void DateSearch();
  void ClearResults();
  const std::vector<SearchResult>& Results() const { return results_; }

 private:
  void AppendToNotepad(const std::string& lines);

  EditorWindow* editor_;
  std::vector<SearchResult> results_;
};

}  // namespace editor
