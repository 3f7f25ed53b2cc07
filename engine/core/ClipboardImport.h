#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ClipFormat.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/ClipboardCharset.h"

namespace engine {

class HexEditor;
class HexGrid;

enum class ImportOperation { Paste, Drop };
enum class DropEffect { None, Copy, Move, Link };

inline constexpr const char* kCutDescription = "Cut to Clipboard";
inline constexpr const char* kPasteDescription = "Paste from Clipboard";
inline constexpr const char* kDropDescription = "Data Dropped";
inline constexpr const char* kMoveDescription = "Data Moved";

// What a drop target knows about a drag passing over it.
struct DragContext {
  bool fromThisControl = false;
  bool readOnly = false;
  bool noSizeChange = false;
  bool ctrl = false;
  bool shift = false;
  bool fileList = false;
};

// A drag that started here moves unless Ctrl asks for a copy; one from
// elsewhere copies unless Shift asks for a move, and a moved file list is a
// link (its names are inserted instead of the first file's content).
DropEffect DropEffectFor(const DragContext& drag);

// The settings of the control that shape imported bytes.
struct ImportSettings {
  ImportOperation operation = ImportOperation::Paste;
  bool hexText = false;
  bool swapNibbles = false;
  bool unicodeBigEndian = false;
  int bytesPerUnit = 1;
  // Set for the desktop's text, which is UTF-8: what the document's
  // character field shows, whose bytes its characters become.
  std::optional<TextCharset> textCharset = std::nullopt;
};

// What the grid's character field shows: its set, or Unicode units.
TextCharset CharacterFieldOf(const HexGrid& grid);

// The bytes a block of the chosen format brings in: DataToBytes, hex digits
// turned into bytes for a pasted text under hexText, otherwise text converted
// from UTF-8 when textCharset is set (raising for a character the set
// lacks), cut to whole units.
std::vector<uint8_t> ImportBytes(ClipFormat format, const std::vector<uint8_t>& block, const ImportSettings& settings);

// A file list's bytes: the whole first file (read as ReadOutsideFile reads,
// askLarge deciding about a large one), or with link every name followed by a
// zero byte. Raises EFOpenError for a file that cannot be read or is not a
// regular file; an empty list or a declined file gives nothing.
std::vector<uint8_t> FileListBytes(const std::vector<std::string>& paths, bool link, const LargeFileDecision& askLarge);

// Inserts at the caret (or overwrites under NoSizeChange, or replaces the
// selection) as "Paste from Clipboard". False when there is nothing to paste.
bool PasteBytes(HexEditor& editor, const std::vector<uint8_t>& bytes);

// Where a drop at the raw document position lands: inside the document,
// onto the selection's lower end when inside it, at the start of its unit.
int64_t DropPosition(const HexGrid& grid, int64_t rawPosition);

// A drop from elsewhere at p, as "Data Dropped". False when nothing changed.
bool DropBytes(HexEditor& editor, const std::vector<uint8_t>& bytes, int64_t p);

// A drag within the control moved the selection to p: one undo step "Data
// Moved". False when nothing changed.
bool MoveSelection(HexEditor& editor, int64_t p);

}  // namespace engine
