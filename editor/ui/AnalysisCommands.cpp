/*
 * Runs the Tools menu's string and date-time scans over the grid's bytes and sends their text to
 * the notepad. Each command opens its options dialog and stops unless it is accepted. It then
 * builds the whole result in one std::string that starts with a header, and scans inside a busy
 * scope and a progress window; a cancel adds the cancelled line rather than ending the command.
 * The unreadable-sector note goes last, and the text reaches the notepad in one edit. The date
 * search also refills results_, which stay marked in the grid until ClearResults empties them;
 * both repaint the viewport.
 */
#include "editor/ui/AnalysisCommands.h"

#include <QDate>
#include <QTextCursor>

#include "editor/core/NumberInput.h"
#include "editor/core/StringScan.h"
#include "editor/ui/AnalysisDialogs.h"
#include "editor/ui/DataInspector.h"
#include "editor/ui/MessageHelpers.h"
#include "editor/ui/NotepadPanel.h"
#include "editor/ui/ProgressScope.h"
#include "engine/core/EngineErrors.h"
#include "engine/widget/EditorHexGrid.h"

namespace editor {

AnalysisCommands::AnalysisCommands(engine::EditorHexGrid& grid, NotepadPanel& notepad, const DataInspector& inspector,
                                   QWidget* dialogParent)
    : QObject(dialogParent), grid_(grid), notepad_(notepad), inspector_(inspector), dialogParent_(dialogParent) {}

// All lines of a scan go in with one edit, so a hundred thousand of them cost one layout.
void AnalysisCommands::AppendToNotepad(const std::string& lines) {
  QString text = QString::fromUtf8(lines.data(), static_cast<qsizetype>(lines.size()));
  // Every line ends with '\n'; the last one is dropped so the appended text ends on its final
  // line, not on an empty one.
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  notepad_.AppendResults(text);
}

void AnalysisCommands::AppendSkipped(std::string& lines) const {
  const int64_t skipped = grid_.Doc().UnreadableCount();
  if (skipped > 0) lines += kSkippedUnreadable.arg(skipped).toStdString() + '\n';
}

void AnalysisCommands::StringSearch() {
  StringSearchDialog dialog(dialogParent_);
  if (dialog.exec() != QDialog::Accepted) return;
  const StringSearchOptions options = dialog.Options();
  std::string lines = std::string(kAsciiScanTitle) + '\n';
  try {
    engine::DocumentBuffer::BusyScope busy(grid_);
    ProgressScope progress(dialogParent_);
    ScanAsciiStrings(grid_.Bytes(), options, lines, progress.Event());
    lines += '\n';
    lines += kUnicodeScanTitle;
    lines += '\n';
    ScanUnicodeStrings(grid_.Bytes(), options, lines, progress.Event());
  } catch (const engine::EOperationCancelled&) {
    lines += kCancelled.toStdString() + '\n';
  }
  // Appended after a cancel too, so the note is shown however the scan ended.
  AppendSkipped(lines);
  AppendToNotepad(lines);
}

void AnalysisCommands::DateSearch() {
  DateSearchDialog dialog(dialogParent_, QDate::currentDate(), 3);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString toleranceText = dialog.ToleranceText();
  // An empty result means the text is not an integer; nothing is scanned then.
  const auto tolerance = ParseInteger(toleranceText.toStdString());
  if (!tolerance) {
    ShowApplicationError(dialogParent_, QStringLiteral("'%1' is not a valid integer value").arg(toleranceText));
    return;
  }
  const QDate date = dialog.SearchedDate();
  // The tolerance is held in one byte: a typed number counts modulo 256.
  const DateTimeQuery query{.searched = {date.year(), date.month(), date.day()},
                            .tolerance = static_cast<int>(static_cast<uint8_t>(*tolerance))};
  const InspectorLocale& locale = inspector_.Locale();
  // Emptied before the scan so that it holds only this run's finds, also when the run is
  // cancelled.
  results_.clear();
  std::string lines = DateScanHeader(query, locale) + '\n';
  try {
    engine::DocumentBuffer::BusyScope busy(grid_);
    ProgressScope progress(dialogParent_);
    ScanDateTimes(grid_.Bytes(), query, locale, lines, results_, progress.Event());
  } catch (const engine::EOperationCancelled&) {
    lines += kCancelled.toStdString() + '\n';
  }
  AppendSkipped(lines);
  AppendToNotepad(lines);
  // Repaints the grid so the new results are marked at once.
  grid_.viewport()->update();
}

void AnalysisCommands::ClearResults() {
  results_.clear();
  grid_.viewport()->update();
}

}  // namespace editor
