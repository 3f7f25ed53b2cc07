#pragma once

class QSplitter;
class QWidget;
namespace engine {
class DropController;
class EditorHexGrid;
}  // namespace engine

namespace editor {

class NotepadPanel;

// The parts of a document window whose state is stored.
struct EditorSettingsTargets {
  QWidget& window;
  engine::EditorHexGrid& grid;
  engine::DropController& dragDrop;
  NotepadPanel& notepad;
  QSplitter& splitter;
  QWidget& inspectorPanel;
};

// The stored settings shared by every document window: the last window asked
// to close sets what the next one starts with.
void RestoreEditorSettings(const EditorSettingsTargets& targets);
void WriteEditorSettings(const EditorSettingsTargets& targets);

}  // namespace editor
