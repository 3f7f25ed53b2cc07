#include "editor/core/StatusTexts.h"

namespace editor {

StatusTexts MakeStatusTexts(const StatusFacts& facts) {
  StatusTexts texts;
  texts.position = "Offset: " + facts.caretOffset;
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
