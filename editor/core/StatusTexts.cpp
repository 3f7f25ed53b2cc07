/*
 * Builds the status bar's texts from the caret facts. Forcing the format's unit to 1 writes the
 * offset in bytes. An empty format falls back to plain hex of the caret, clamped to 0. A
 * translation with no menu text shows as "Custom", and a selection length of 0 or less leaves the
 * selection text empty.
 */
#include "editor/core/StatusTexts.h"

#include <algorithm>

namespace editor {

StatusTexts MakeStatusTexts(const StatusFacts& facts) {
  StatusTexts texts;
  engine::OffsetFormat inBytes = facts.offsetFormat;
  inBytes.unit = 1;
  const auto position = static_cast<uint64_t>(std::max<int64_t>(0, facts.caretPosition));
  texts.position = "Offset: " + (inBytes.empty ? engine::ToRadix(position, 16, 1)
                                               : inBytes.Format(facts.caretPosition, facts.hexLowerCase));
  if (facts.selectionLength == 1) {
    texts.selection = "Selected: 1 byte";
  } else if (facts.selectionLength > 1) {
    texts.selection = "Selected: " + std::to_string(facts.selectionLength) + " bytes";
  }
  texts.mode = facts.insertMode ? "INS" : "OVR";
  texts.access = facts.readOnly ? "Read-only" : "";
  if (facts.unicode) {
    texts.charset = "Unicode";
  } else {
    const char* name = engine::TranslationMenuText(facts.translation);
    texts.charset = *name ? name : "Custom";
  }
  return texts;
}

}  // namespace editor
