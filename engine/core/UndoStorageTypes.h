#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Kinds of undo step. The ordinal is stored in the record as the kind's flag
// bit, so the order is fixed.
enum class TMPHUndoKind : uint8_t {
  ukChangeBytes = 0,
  ukRemoveData = 1,
  ukInsertBuffer = 2,
  ukReplace = 3,
  ukAppendBuffer = 4,
  ukInsertNibble = 5,
  ukDeleteNibble = 6,
  ukConvert = 7,
  ukCursorMovement = 8,
  ukGroup = 9,
  ukAllDataSaved = 10,
};
inline constexpr int kUndoKindCount = 11;

// Menu text of a step recorded without a description of its own.
const char* DefaultUndoDescription(TMPHUndoKind kind);

inline constexpr const char* kCannotUpdateUndoMessage = "Cannot update undo storage";
inline constexpr const char* kNoUndoText = "No Undo";

// A selection to restore: bounds and the end given first, each -1 for none.
struct UndoSelection {
  int32_t lower = -1;
  int32_t upper = -1;
  int32_t firstEnd = -1;
  bool operator==(const UndoSelection&) const = default;
};

// What undo and redo put back besides the bytes.
struct UndoViewState {
  int32_t caretPosition = 0;  // PositionAt of the caret cell
  bool lowNibble = false;     // caret on a low-nibble column of the hex field
  bool charField = false;     // caret in the character field
  bool insertMode = false;    // the raw insert-mode flag
  bool unicodeChars = false;
  bool unicodeBigEndian = false;
  bool modified = false;      // ModifiedFlag
  uint8_t translation = 0;    // TMPHTranslationKind ordinal
  int32_t bytesPerUnit = 1;
  bool hasSelection = false;
  UndoSelection selection;    // meaningful when hasSelection
  bool operator==(const UndoViewState&) const = default;
};

struct UndoBookmark {
  int32_t position = -1;  // -1: unset
  bool charField = false;
  bool operator==(const UndoBookmark&) const = default;
};
using UndoBookmarks = std::array<UndoBookmark, 10>;

}  // namespace engine
