#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace editor {

// What the command helpers of a document window (menus, prompts) may ask of
// the window itself. The window fills it in; the helpers never see the window.
struct EditorServices {
  // The file the window stands for; EditorWindow::kNewDocumentPath while untitled.
  std::function<QString()> documentPath;
  // The origin the inspector counts offsets from.
  std::function<void(int64_t offset)> setStartOffset;
  // File compare with a partner window.
  std::function<bool()> comparing;
  std::function<void(bool forward)> goToDifference;
  std::function<void()> clearCompare;
};

}  // namespace editor
