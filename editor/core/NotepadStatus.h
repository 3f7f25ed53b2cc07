#pragma once

#include <string>

namespace editor {

// What the notepad's status line shows.
struct NotepadCaret {
  int line = 1;       // 1-based
  int column = 1;     // 1-based
  int lineCount = 1;
  unsigned charCode = 0;  // character under the caret, 0 when there is none
  int selectionLength = 0;
};

// " Line: %d   Col: %d   Lines: %d   Char: %2.2x   Sel: %d "
std::string NotepadStatusText(const NotepadCaret& caret);

}  // namespace editor
