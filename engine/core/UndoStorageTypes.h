#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Kinds of undo step. The ordinal is stored in the record as the kind's flag
// bit, so the order is fixed.
enum class UndoKind : uint8_t {
  ChangeBytes = 0,
  RemoveData = 1,
  InsertBuffer = 2,
  Replace = 3,
  AppendBuffer = 4,
  InsertNibble = 5,
  DeleteNibble = 6,
  Convert = 7,
  CursorMovement = 8,
  Group = 9,
  AllDataSaved = 10,
};
inline constexpr int kUndoKindCount = 11;

// Menu text of a step recorded without a description of its own.
const char* DefaultUndoDescription(UndoKind kind);

inline constexpr const char* kCannotUpdateUndoMessage = "Cannot update undo storage";
inline constexpr const char* kNoUndoText = "No Undo";

// A selection to restore: bounds and the end given first, each -1 for none.
struct UndoSelection {
  int64_t lower = -1;
  int64_t upper = -1;
  int64_t firstEnd = -1;
  bool operator==(const UndoSelection&) const = default;
};

// What undo and redo put back besides the bytes.
struct UndoViewState {
  int64_t caretPosition = 0;  // PositionAt of the caret cell
  bool lowNibble = false;     // caret on a low-nibble column of the hex field
  bool charField = false;     // caret in the character field
  bool insertMode = false;    // the raw insert-mode flag
  bool unicodeChars = false;
  bool unicodeBigEndian = false;
  bool modified = false;      // ModifiedFlag
  uint8_t translation = 0;    // TranslationKind ordinal
  int32_t bytesPerUnit = 1;
  bool hasSelection = false;
  UndoSelection selection;    // meaningful when hasSelection
  bool operator==(const UndoViewState&) const = default;
};

struct UndoBookmark {
  int64_t position = -1;  // -1: unset
  bool charField = false;
  bool operator==(const UndoBookmark&) const = default;
};
using UndoBookmarks = std::array<UndoBookmark, 10>;

}  // namespace engine
