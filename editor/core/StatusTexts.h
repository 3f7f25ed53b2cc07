#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Translation.h"

namespace editor {

// What the document window's status bar shows besides "Modified" and the path.
struct StatusFacts {
  std::string caretOffset;  // the caret position in the grid's offset format
  int32_t selectionLength = 0;
  bool insertMode = false;
  bool readOnly = false;
  bool unicode = false;
  engine::TranslationKind translation = engine::TranslationKind::AsIs;
};

struct StatusTexts {
  std::string position;   // "Offset: 0x10"
  std::string selection;  // "Selected: 4 bytes", empty without a selection
  std::string mode;       // "INS" or "OVR"
  std::string access;     // "Read-only" or empty
  std::string charset;    // the character field's set
};

StatusTexts MakeStatusTexts(const StatusFacts& facts);

}  // namespace editor
