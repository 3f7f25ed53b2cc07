#include "editor/ui/SearchCommands.h"

#include "editor/ui/MessageHelpers.h"
#include "editor/ui/ProgressScope.h"
#include "engine/core/AnsiText.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/HexText.h"
#include "engine/widget/EditorHexGrid.h"

namespace editor {

namespace {

// A text is searched as its ANSI bytes; hex is decoded as the grid shows
// nibbles, so that what is typed matches what is seen.
std::vector<uint8_t> BytesOf(const QString& text, bool isText, bool swapNibbles) {
  const std::string utf8 = text.toStdString();
  return isText ? engine::Utf8ToAnsi(utf8) : engine::HexTextToBytes(utf8, swapNibbles);
}

}  // namespace

SearchCommands::SearchCommands(engine::EditorHexGrid& grid, QWidget* dialogParent)
    : QObject(dialogParent), grid_(grid), dialogParent_(dialogParent) {}

void SearchCommands::Find() {
  FindDialog dialog(dialogParent_, find_);
  if (dialog.exec() != QDialog::Accepted) return;
  find_ = dialog.Request();
  findData_ = {.bytes = BytesOf(find_.text, find_.isText, grid_.SwapNibbles()),
               .ignoreCase = find_.ignoreCase,
               .isText = find_.isText};
  // Hex text without a single digit asks for nothing.
  if (!findData_.bytes.empty()) FindNext();
}

void SearchCommands::FindNext() { Search(true); }

void SearchCommands::FindPrevious() { Search(false); }

void SearchCommands::Search(bool forward) {
  if (findData_.bytes.empty()) return;
  engine::SearchResult found;
  const int64_t caret = std::max<int64_t>(0, grid_.CaretPosition());
  try {
    ProgressScope progress(dialogParent_);
    found = forward ? engine::FindNext(grid_, findData_, progress.Event())
                    : engine::FindPrevious(grid_, findData_, progress.Event());
  } catch (const engine::ESearchRefused& e) {
    ShowError(dialogParent_, QString::fromUtf8(e.what()));
    return;
  } catch (const engine::EOperationCancelled&) {
    return;  // the user's choice: nothing to report
  }
  // On a damaged disk the search says what it could not look at.
  const int64_t from = forward ? caret : std::max<int64_t>(0, found.position);
  const int64_t to = forward ? (found.position >= 0 ? found.position : grid_.DataSize()) : caret;
  const int64_t skipped = grid_.Doc().UnreadableIn(from, to);
  const QString skippedText = skipped > 0 ? kSkippedUnreadable.arg(skipped) : QString();
  if (found.position < 0) {
    ShowInformation(dialogParent_, skipped > 0 ? kNoMatch + QStringLiteral("\n") + skippedText : kNoMatch);
  } else if (skipped > 0) {
    ShowInformation(dialogParent_, skippedText);
  }
}

void SearchCommands::Replace() {
  ReplaceDialog dialog(dialogParent_, replace_);
  if (dialog.exec() != QDialog::Accepted) return;
  replace_ = dialog.Request();
  const bool swap = grid_.SwapNibbles();
  const engine::SearchData find{.bytes = BytesOf(replace_.findText, replace_.findIsText, swap),
                                .ignoreCase = replace_.ignoreCase,
                                .isText = replace_.findIsText};
  // An empty replacement is empty whichever way it is read.
  const engine::SearchData with{
      .bytes = BytesOf(replace_.replaceText, replace_.replaceIsText || replace_.replaceText.isEmpty(), swap),
      .ignoreCase = false,
      .isText = replace_.replaceIsText};
  try {
    engine::ReplaceOutcome outcome;
    {
      ProgressScope progress(dialogParent_);
      outcome = engine::ReplaceMatches(grid_, find, with, replace_.replaceAll, progress.Event());
    }
    if (outcome.count == 0) {
      ShowApplicationError(dialogParent_, kNoMatch);
    } else if (replace_.replaceAll) {
      ShowInformation(dialogParent_, kReplacementCount.arg(outcome.count));
    }
  } catch (const engine::EOperationCancelled&) {
    // The user's choice: nothing to report.
  } catch (const engine::ESearchRefused& e) {
    ShowError(dialogParent_, QString::fromUtf8(e.what()));
  } catch (const std::exception& e) {
    ShowApplicationError(dialogParent_, QString::fromUtf8(e.what()));
  }
}

}  // namespace editor
