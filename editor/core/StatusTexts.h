#pragma once

#include <cstdint>
#include <string>

#include "engine/core/OffsetFormat.h"
#include "engine/core/Translation.h"

namespace editor {

// What the document window's status bar shows besides "Modified" and the path.
struct StatusFacts {
  int64_t caretPosition = 0;
  engine::OffsetFormat offsetFormat;  // the grid's, written here in bytes whatever its unit
  bool hexLowerCase = false;
  int64_t selectionLength = 0;
  bool insertMode = false;
  bool readOnly = false;
  bool unicode = false;
  engine::TranslationKind translation = engine::TranslationKind::AsIs;
};

struct StatusTexts {
  // "Offset: 0x10": a byte offset in the grid's radix, prefix and suffix, so
  // it agrees with the inspector's position in Unicode mode and other units.
  std::string position;
  std::string selection;  // "Selected: 4 bytes", empty without a selection
  std::string mode;       // "INS" or "OVR"
  std::string access;     // "Read-only" or empty
  std::string charset;    // the character field's set
};

StatusTexts MakeStatusTexts(const StatusFacts& facts);

}  // namespace editor
