#pragma once

#include <QObject>
#include <array>
#include <functional>

#include "editor/ui/EditorServices.h"

class QAction;
class QActionGroup;
class QMenu;
class QWidget;
namespace engine {
class ClipboardController;
class DropController;
class EditorHexGrid;
}  // namespace engine

namespace editor {

class AnalysisCommands;
class DocumentPrompts;
class SearchCommands;

// The commands of one document window, each a typed action. Object names
// ("cmUndo", ...) stay for stored settings and for reading the menus, never
// for looking an action up.
struct EditorCommands {
  QAction* undo = nullptr;
  QAction* redo = nullptr;
  QAction* cut = nullptr;
  QAction* copy = nullptr;
  // Copies the selection's hex digits as text, whatever ClipboardAsHexText says.
  QAction* copyHexText = nullptr;
  QAction* paste = nullptr;
  QAction* find = nullptr;
  QAction* findNext = nullptr;
  QAction* findPrevious = nullptr;
  QAction* replace = nullptr;
  QAction* gotoAddress = nullptr;
  QAction* startOffset = nullptr;
  QAction* convert = nullptr;
  QAction* nextDifference = nullptr;
  QAction* previousDifference = nullptr;
  QAction* insertNibble = nullptr;
  QAction* deleteNibble = nullptr;
  QAction* fileProperties = nullptr;
  // Checkable, shown for disks only: they open read-only.
  QAction* allowWriting = nullptr;

  QAction* offsetHex = nullptr;
  QAction* offsetDec = nullptr;
  QAction* offsetOctal = nullptr;
  std::array<QAction*, 3> lineSize{};     // 16, 32, 64 bytes
  std::array<QAction*, 3> columnWidth{};  // 1, 2, 4 bytes
  // By the character set's ordinal: ANSI, OEM 850, ASCII 7 bit, Mac, EBCDIC.
  std::array<QAction*, 5> translation{};
  QAction* grid = nullptr;
  QAction* swapNibbles = nullptr;
  QAction* showRulers = nullptr;
  QAction* unicodeChars = nullptr;
  QAction* unicodeBigEndian = nullptr;
  QAction* dragDrop = nullptr;

  QAction* dateSearch = nullptr;
  QAction* stringSearch = nullptr;
  QAction* clearResults = nullptr;
  // Only in the grid's context menu.
  QAction* clearCompare = nullptr;
};

// The parts of a document window whose commands the menus offer.
struct EditorMenuTargets {
  engine::EditorHexGrid& grid;
  engine::ClipboardController& clipboard;
  engine::DropController& dragDrop;
  SearchCommands& search;
  DocumentPrompts& prompts;
  AnalysisCommands& analysis;
  EditorServices services;
  // Message boxes open over it; it also owns the menus.
  QWidget* dialogParent = nullptr;
};

// The Edit, Format and Tools menus of one document window. The main window
// shows them in its menu bar while the window is active.
class EditorMenus : public QObject {
  Q_OBJECT

 public:
  inline static constexpr int kLineSizes[] = {16, 32, 64};
  inline static constexpr int kColumnWidths[] = {1, 2, 4};

  explicit EditorMenus(const EditorMenuTargets& targets);
  ~EditorMenus() override;

  QMenu* Edit() const { return edit_; }
  QMenu* Format() const { return format_; }
  QMenu* Tools() const { return tools_; }
  // The grid's context menu: the Edit menu's own commands, so their states match.
  QMenu* HexPopup() const { return hexPopup_; }
  const EditorCommands& Commands() const { return commands_; }

  // Brings every check mark in line with the grid's properties.
  void ShowGridProperties();
  // What can be done now, and the Undo caption.
  void UpdateStates();

 signals:
  // A menu command ran; the check marks follow already. The grid signals
  // edits itself, but not its display properties, which the status bar shows.
  void commandApplied();

 private:
  void CreateEditMenu();
  void CreateFormatMenu();
  void CreateToolsMenu();
  void CreateHexPopup();
  QAction* AddCommand(QMenu* menu, const QString& caption, const char* name, const std::function<void()>& run);
  QAction* AddChoice(QMenu* menu, const QString& caption, const QString& name, QActionGroup* group,
                     const std::function<void()>& apply);
  QAction* AddToggle(QMenu* menu, const QString& caption, const char* name, const std::function<void(bool)>& apply);
  void Apply(const std::function<void()>& change);

  EditorMenuTargets targets_;
  QMenu* edit_;
  QMenu* format_;
  QMenu* tools_;
  QMenu* hexPopup_;
  EditorCommands commands_;
};

}  // namespace editor
