#include "editor/ui/AnalysisCommands.h"

#include <QDate>
#include <QTextCursor>

#include "editor/core/StringScan.h"
#include "editor/ui/AnalysisDialogs.h"
#include "editor/ui/DataInspector.h"
#include "editor/ui/EditorWindow.h"
#include "editor/ui/MessageHelpers.h"
#include "editor/ui/Notepad.h"
#include "engine/core/EngineErrors.h"
#include "editor/ui/NotepadPanel.h"
#include "editor/ui/ProgressScope.h"
#include "editor/core/NumberInput.h"
#include "engine/widget/EditorHexGrid.h"

namespace editor {

AnalysisCommands::AnalysisCommands(EditorWindow* editor) : QObject(editor), editor_(editor) {}

// All lines of a scan go in with one edit, so a hundred thousand of them cost one layout.
void AnalysisCommands::AppendToNotepad(const std::string& lines) {
  QString text = QString::fromUtf8(lines.data(), static_cast<qsizetype>(lines.size()));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  editor_->ToolPanel()->AppendResults(text);
}

void AnalysisCommands::StringSearch() {
  StringSearchDialog dialog(editor_);
  if (dialog.exec() != QDialog::Accepted) return;
  const StringSearchOptions options = dialog.Options();
  engine::EditorHexGrid* hexed = editor_->Hexed();
  std::string lines = std::string(kAsciiScanTitle) + '\n';
  try {
    engine::DocumentBuffer::BusyScope busy(*hexed);
    ProgressScope progress(editor_);
    ScanAsciiStrings(hexed->Bytes(), options, lines, progress.Event());
    lines += '\n';
    lines += kUnicodeScanTitle;
    lines += '\n';
    ScanUnicodeStrings(hexed->Bytes(), options, lines, progress.Event());
  } catch (const engine::EOperationCancelled&) {
    lines += kCancelled.toStdString() + '\n';
  }
  AppendToNotepad(lines);
}

void AnalysisCommands::DateSearch() {
  DateSearchDialog dialog(editor_, QDate::currentDate(), 3);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString toleranceText = dialog.ToleranceText();
  const auto tolerance = ParseInteger(toleranceText.toStdString());
  if (!tolerance) {
    ShowApplicationError(editor_, QStringLiteral("'%1' is not a valid integer value").arg(toleranceText));
    return;
  }
  const QDate date = dialog.SearchedDate();
  // The tolerance is held in one byte: a typed number counts modulo 256.
  const DateTimeQuery query{.searched = {date.year(), date.month(), date.day()},
                            .tolerance = static_cast<int>(static_cast<uint8_t>(*tolerance))};
  const InspectorLocale& locale = editor_->Inspector()->Locale();
  results_.clear();
  std::string lines = DateScanHeader(query, locale) + '\n';
  engine::EditorHexGrid* hexed = editor_->Hexed();
  try {
    engine::DocumentBuffer::BusyScope busy(*hexed);
    ProgressScope progress(editor_);
    ScanDateTimes(hexed->Bytes(), query, locale, lines, results_, progress.Event());
  } catch (const engine::EOperationCancelled&) {
    lines += kCancelled.toStdString() + '\n';
  }
  AppendToNotepad(lines);
  hexed->viewport()->update();
}

void AnalysisCommands::ClearResults() {
  results_.clear();
  editor_->Hexed()->viewport()->update();
}

}  // namespace editor
