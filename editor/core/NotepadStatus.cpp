/*
 * Writes the notepad's caret facts into one fixed-layout status line; %2.2x shows the character
 * code as at least two lower-case hex digits.
 */
#include "editor/core/NotepadStatus.h"

#include <cstdio>

namespace editor {

std::string NotepadStatusText(const NotepadCaret& caret) {
  char text[160];
  std::snprintf(text, sizeof text, " Line: %d   Col: %d   Lines: %d   Char: %2.2x   Sel: %d ", caret.line, caret.column,
                caret.lineCount, caret.charCode, caret.selectionLength);
  return text;
}

}  // namespace editor
