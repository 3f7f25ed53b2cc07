#include "editor/ui/SearchCommands.h"

#include "editor/ui/EditorWindow.h"
#include "editor/ui/MessageHelpers.h"
#include "editor/ui/ProgressScope.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/AnsiText.h"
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

SearchCommands::SearchCommands(EditorWindow* editor) : QObject(editor), editor_(editor) {}

void SearchCommands::Find() {
  FindDialog dialog(editor_, find_);
  if (dialog.exec() != QDialog::Accepted) return;
  find_ = dialog.Request();
  findData_ = {.bytes = BytesOf(find_.text, find_.isText, editor_->Hexed()->SwapNibbles()),
               .ignoreCase = find_.ignoreCase,
               .isText = find_.isText};
  // Hex text without a single digit asks for nothing.
  if (!findData_.bytes.empty()) FindNext();
}

void SearchCommands::FindNext() { Search(true); }

void SearchCommands::FindPrevious() { Search(false); }

void SearchCommands::Search(bool forward) {
  engine::EditorHexGrid* hexed = editor_->Hexed();
  if (!findData_.bytes.empty()) {
    engine::SearchResult found;
    try {
      ProgressScope progress(editor_);
      found = forward ? engine::FindNext(*hexed, findData_, progress.Event())
                      : engine::FindPrevious(*hexed, findData_, progress.Event());
    } catch (const engine::ESearchRefused& e) {
      ShowError(editor_, QString::fromUtf8(e.what()));
      return;
    } catch (const engine::EOperationCancelled&) {
      // A cancelled search was the user's choice: nothing to report.
      editor_->HexedChange();
      return;
    }
    if (found.position < 0) ShowInformation(editor_, kNoMatch);
  }
  editor_->HexedChange();
}

void SearchCommands::Replace() {
  ReplaceDialog dialog(editor_, replace_);
  if (dialog.exec() != QDialog::Accepted) return;
  replace_ = dialog.Request();
  engine::EditorHexGrid* hexed = editor_->Hexed();
  const bool swap = hexed->SwapNibbles();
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
      ProgressScope progress(editor_);
      outcome = engine::ReplaceMatches(*hexed, find, with, replace_.replaceAll, progress.Event());
    }
    if (outcome.count == 0) {
      ShowApplicationError(editor_, kNoMatch);
    } else if (replace_.replaceAll) {
      ShowInformation(editor_, kReplacementCount.arg(outcome.count));
    }
  } catch (const engine::EOperationCancelled&) {
    // The user's choice: nothing to report.
  } catch (const engine::ESearchRefused& e) {
    ShowError(editor_, QString::fromUtf8(e.what()));
  } catch (const std::exception& e) {
    ShowApplicationError(editor_, QString::fromUtf8(e.what()));
  }
  editor_->HexedChange();
}

}  // namespace editor
