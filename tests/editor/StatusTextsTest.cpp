/*
 * Checks that MakeStatusTexts builds each status-bar panel from its own facts. The position comes
 * from the caret and the offset format, the selection from its length, the mode from insertMode,
 * the access from readOnly, and the charset from the translation or unicode. Each row sets a few
 * facts and leaves the rest at their defaults.
 */
#include <gtest/gtest.h>

#include "editor/core/StatusTexts.h"

using editor::MakeStatusTexts;
using editor::StatusFacts;
using engine::OffsetFormat;
using engine::TranslationKind;

namespace {

// The editor's hexadecimal offsets, counted in units of the given size.
OffsetFormat HexOffsets(int unit) { return OffsetFormat::Parse("-!10:0x|", 16, 1, unit); }

}  // namespace

TEST(StatusTexts, EachPanelFollowsItsFact) {
  struct Case {
    StatusFacts facts;
    const char* position;
    const char* selection;
    const char* mode;
    const char* access;
    const char* charset;
  };
  // The all-default row gives 0x0, an empty selection, OVR and ANSI. In the third row, caret 155
  // shows as 0x9B, the byte offset, even though the format counts in 2-byte units. In the fourth
  // row, hexLowerCase turns 0x2C into 0x2c.
  const Case cases[] = {
      {.facts = {.offsetFormat = HexOffsets(1)}, .position = "Offset: 0x0", .selection = "", .mode = "OVR", .access = "",
       .charset = "ANSI"},
      {.facts = {.caretPosition = 16, .offsetFormat = OffsetFormat::Parse("a:|", 16, 1, 1), .selectionLength = 1, .insertMode = true, .translation = TranslationKind::Ebcdic},
       .position = "Offset: 16", .selection = "Selected: 1 byte", .mode = "INS", .access = "",
       .charset = "EBCDIC Codepage 038"},
      // Unicode mode counts the offset column in 2-byte units; the status bar,
      // like the inspector, names the byte.
      {.facts = {.caretPosition = 155, .offsetFormat = HexOffsets(2), .selectionLength = 300, .readOnly = true,
                 .unicode = true},
       .position = "Offset: 0x9B", .selection = "Selected: 300 bytes", .mode = "OVR", .access = "Read-only",
       .charset = "Unicode"},
      {.facts = {.caretPosition = 0x2C, .offsetFormat = OffsetFormat::Parse("4%-!10:0x|", 16, 1, 1), .hexLowerCase = true,
                 .translation = TranslationKind::Custom},
       .position = "Offset: 0x2c", .selection = "",
       .mode = "OVR", .access = "", .charset = "Custom"},
  };
  for (const Case& c : cases) {
    const auto texts = MakeStatusTexts(c.facts);
    EXPECT_EQ(texts.position, c.position);
    // Each message carries the expected position text so the failing row can be told apart.
    EXPECT_EQ(texts.selection, c.selection) << c.position;
    EXPECT_EQ(texts.mode, c.mode) << c.position;
    EXPECT_EQ(texts.access, c.access) << c.position;
    EXPECT_EQ(texts.charset, c.charset) << c.position;
  }
}
