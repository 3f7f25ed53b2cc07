/*
 * Checks NotepadStatusText: line, column, line count, the caret's character as lowercase hex of at
 * least two digits, and selection length, set off by spaces.
 */
#include <gtest/gtest.h>

#include "editor/core/NotepadStatus.h"

TEST(NotepadStatus, FormatsCaretLinesCharacterAndSelection) {
  EXPECT_EQ(editor::NotepadStatusText({1, 1, 1, 0, 0}), " Line: 1   Col: 1   Lines: 1   Char: 00   Sel: 0 ");
  EXPECT_EQ(editor::NotepadStatusText({12, 40, 300, 0x41, 5}), " Line: 12   Col: 40   Lines: 300   Char: 41   Sel: 5 ");
  EXPECT_EQ(editor::NotepadStatusText({2, 3, 4, 0x20ac, 0}), " Line: 2   Col: 3   Lines: 4   Char: 20ac   Sel: 0 ");
}
