/*
 * Turns clipboard and drag data into document bytes and applies them through HexEditor.
 * ImportBytes and FileListBytes produce the bytes, and DropPosition places a drop. DropBytes,
 * PasteBytes and MoveSelection carry out the edit, choosing between insert, append, overwrite and
 * replace by the editor's size rules and selection.
 */
#include "engine/core/ClipboardImport.h"

#include <algorithm>

#include "engine/core/ClipboardCharset.h"
#include "engine/core/ClipboardData.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/HexEditor.h"
#include "engine/core/HexText.h"
#include "engine/core/SelectionState.h"

namespace engine {

DropEffect DropEffectFor(const DragContext& drag) {
  if (drag.fromThisControl) {
    // A move within the control deletes before it inserts, which a fixed
    // size forbids; there the drag copies.
    return drag.readOnly || drag.ctrl || drag.noSizeChange ? DropEffect::Copy : DropEffect::Move;
  }
  // From outside, Shift on a writable control moves, or links when files are dropped; otherwise
  // the drop copies.
  if (drag.shift && !drag.readOnly) return drag.fileList ? DropEffect::Link : DropEffect::Move;
  return DropEffect::Copy;
}

TextCharset CharacterFieldOf(const HexGrid& grid) {
  return {grid.Translation(), grid.UnicodeChars(), grid.UnicodeBigEndian()};
}

std::vector<uint8_t> ImportBytes(ClipFormat format, const std::vector<uint8_t>& block, const ImportSettings& settings) {
  std::vector<uint8_t> bytes = DataToBytes(format, block, settings.unicodeBigEndian);
  // Hex text applies only to pasted Text and OEM text; a drop of text, or Text without hex mode,
  // goes through the character set when one is given.
  if (settings.operation == ImportOperation::Paste && settings.hexText && IsTextFormat(format)) {
    bytes = HexTextToBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                           settings.swapNibbles);
  } else if (settings.textCharset && format == ClipFormat::Text) {
    bytes = Utf8TextToBytes(*settings.textCharset,
                            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // The result is cut to whole units, e.g. 5 bytes with 2-byte units keep 4.
  bytes.resize(static_cast<size_t>(WholeUnits(static_cast<int64_t>(bytes.size()), settings.bytesPerUnit)));
  return bytes;
}

std::vector<uint8_t> FileListBytes(const std::vector<std::string>& paths, bool link, const LargeFileDecision& askLarge) {
  std::vector<uint8_t> bytes;
  if (paths.empty()) return bytes;
  // A link drop gives the paths themselves, each followed by a zero byte; otherwise only the first
  // file's contents are read, and a read that yields nothing leaves no bytes.
  if (link) {
    for (const std::string& path : paths) {
      bytes.insert(bytes.end(), path.begin(), path.end());
      bytes.push_back(0);
    }
    return bytes;
  }
  return ReadOutsideFile(paths.front(), askLarge).value_or(std::vector<uint8_t>{});
}

bool PasteBytes(HexEditor& editor, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return false;
  editor.InsertAtCaret(bytes.data(), std::ssize(bytes), kPasteDescription);
  return true;
}

int64_t DropPosition(const HexGrid& grid, int64_t rawPosition) {
  int64_t p = std::clamp<int64_t>(rawPosition, 0, grid.DataSize());
  const SelectionState& selection = grid.Selection();
  // A drop inside the selection, both ends included, lands on its start, so DropBytes replaces the
  // selection.
  if (!selection.Empty() && p >= selection.low && p <= selection.high) p = selection.low;
  return AlignDown(p, grid.BytesPerUnit());
}

bool DropBytes(HexEditor& editor, const std::vector<uint8_t>& bytes, int64_t p) {
  if (bytes.empty() || p < 0 || p > editor.DataSize()) return false;
  const int64_t count = std::ssize(bytes);
  const bool ontoSelection = editor.SelCount() > 0 && p == editor.Selection().low;
  // At the end of the data with no selection there, the bytes are appended, which a fixed size
  // forbids.
  if (p == editor.DataSize() && !ontoSelection) {
    if (editor.NoSizeChange()) return false;
    editor.AppendBuffer(bytes.data(), count, true, kDropDescription);
    return true;
  }
  if (ontoSelection) {
    editor.ReplaceSelection(bytes.data(), count, true, kDropDescription);
  } else if (editor.NoSizeChange()) {
    // Overwrites what is there from p on; the size stays.
    const int64_t written = std::min(count, editor.DataSize() - p);
    editor.ReplaceRange(bytes.data(), p, false, kDropDescription, written, written);
  } else {
    editor.InsertBuffer(bytes.data(), count, true, kDropDescription, p);
  }
  return true;
}

bool MoveSelection(HexEditor& editor, int64_t p) {
  const int64_t count = editor.SelCount();
  if (count == 0 || editor.ReadOnlyView() || editor.NoSizeChange() || p < 0 || p > editor.DataSize()) return false;
  const int64_t low = editor.Selection().low;
  const std::vector<uint8_t> moved = editor.Bytes().ReadRange(low, count);
  editor.DeleteSelection();
  // After the deletion, positions beyond the selection move back by count, and a drop inside it
  // returns to low. E.g. low 10, count 4: p 20 becomes 16 and p 12 becomes 10.
  if (p > low) p = std::max(low, p - count);
  if (p >= editor.DataSize()) {
    editor.AppendBuffer(moved.data(), count, true, kDropDescription);
  } else {
    editor.InsertBuffer(moved.data(), count, true, kDropDescription, p);
  }
  editor.GroupLastUndo(2, kMoveDescription);
  return true;
}

}  // namespace engine
