#include <gtest/gtest.h>

#include "editor/core/StatusTexts.h"

using editor::MakeStatusTexts;
using editor::StatusFacts;
using engine::TranslationKind;

TEST(StatusTexts, EachPanelFollowsItsFact) {
  struct Case {
    StatusFacts facts;
    const char* position;
    const char* selection;
    const char* mode;
    const char* access;
    const char* charset;
  };
  const Case cases[] = {
      {.facts = {.caretOffset = "0x0"}, .position = "Offset: 0x0", .selection = "", .mode = "OVR", .access = "",
       .charset = "ANSI"},
      {.facts = {.caretOffset = "16", .selectionLength = 1, .insertMode = true, .translation = TranslationKind::Ebcdic},
       .position = "Offset: 16", .selection = "Selected: 1 byte", .mode = "INS", .access = "",
       .charset = "EBCDIC Codepage 038"},
      {.facts = {.caretOffset = "0x2A", .selectionLength = 300, .readOnly = true, .unicode = true},
       .position = "Offset: 0x2A", .selection = "Selected: 300 bytes", .mode = "OVR", .access = "Read-only",
       .charset = "Unicode"},
      {.facts = {.caretOffset = "0", .translation = TranslationKind::Custom}, .position = "Offset: 0", .selection = "",
       .mode = "OVR", .access = "", .charset = "Custom"},
  };
  for (const Case& c : cases) {
    const auto texts = MakeStatusTexts(c.facts);
    EXPECT_EQ(texts.position, c.position);
    EXPECT_EQ(texts.selection, c.selection) << c.position;
    EXPECT_EQ(texts.mode, c.mode) << c.position;
    EXPECT_EQ(texts.access, c.access) << c.position;
    EXPECT_EQ(texts.charset, c.charset) << c.position;
  }
}
