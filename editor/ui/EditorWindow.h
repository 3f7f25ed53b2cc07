#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "editor/ui/EditorServices.h"

class QCheckBox;
class QLabel;
class QSplitter;
class QStatusBar;
namespace engine {
class ClipboardController;
class DropController;
class EditorHexGrid;
}  // namespace engine

namespace editor {

class AnalysisCommands;
class DataInspector;
class DifferenceCounter;
class DiskChangeBar;
class DocumentPrompts;
class EditorMenus;
class FilePanel;
class NotepadPanel;
class SearchCommands;
struct EditorSettingsTargets;

// The document window: the inspector panel on the left (inspector, the
// "Swap Endian" and "Mark Zeros" options, the file panel), the hex grid with
// the collapsible notepad under it, and a status bar. Caption, status bar,
// inspector and menus follow the grid's signals, once per event-loop turn.
class EditorWindow : public QWidget {
  Q_OBJECT

 public:
  inline static const QString kNewDocumentPath = QStringLiteral("<new>");
  inline static const QString kModifiedMark = QStringLiteral(" *");
  inline static const QString kInPlaceQuestion = QStringLiteral(
      "The folder cannot be written, so the file cannot be replaced safely. Write it in place, without a backup?");

  explicit EditorWindow(QWidget* parent = nullptr);
  ~EditorWindow() override;

  engine::EditorHexGrid* Grid() const { return grid_; }
  NotepadPanel* ToolPanel() const { return toolPanel_; }
  DataInspector* Inspector() const { return inspector_; }
  FilePanel* FileInfoPanel() const { return filePanel_; }
  QCheckBox* MarkZeros() const { return markZerosBox_; }
  // The Edit, Format and Tools menus the main window shows while this window is active.
  EditorMenus* Menus() const { return menus_; }
  // Find and replace with their states, and the one-value prompts of the Edit menu.
  SearchCommands* Search() const { return search_; }
  DocumentPrompts* Prompts() const { return prompts_; }
  AnalysisCommands* Analysis() const { return analysis_; }
  engine::ClipboardController* Clipboard() const { return clipboard_; }
  engine::DropController* DragDrop() const { return dragDrop_; }

  // File compare: the window's bytes are marked where they differ from the
  // partner's. The pairing ends with ClearCompare, with "Mark Zeros", or when
  // the partner goes away.
  void SetComparePartner(EditorWindow* partner);
  void ClearCompare();
  EditorWindow* ComparePartner() const { return comparePartner_; }
  // Selects the next or previous run of bytes that differ from the partner's.
  void GoToDifference(bool forward);
  const QString& DifferenceText() const;
  const QString& DocumentPath() const { return documentPath_; }
  // The window's title without the modified mark.
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  // An origin the user picks by double-clicking a byte; the grid's display never depends on it.
  int64_t StartOffset() const { return startOffset_; }
  void SetStartOffset(int64_t offset);

  void StartUntitled();
  // Loads the file at path; the engine's errors propagate.
  void LoadDocument(const QString& path);
  // Loads the document's file again, after asking when that loses changes;
  // a failure is shown and leaves the document as it was.
  void ReloadDocument();
  DiskChangeBar* DiskChangeNotice() const { return diskChangeBar_; }
  // Saves to the file the document was loaded from (or last saved as); any
  // other path is refused. False when the user declined to write in place.
  bool SaveDocument(const QString& path);
  // Saves to a path the user chose; the window then stands for that file.
  bool SaveDocumentAs(const QString& path);
  // Inserts the whole file at the caret, or appends it, as one undoable step.
  void InsertFile(const QString& path);
  void AppendFile(const QString& path);
  // Writes the selected bytes to a file of their own; nothing else changes.
  void SaveSelectionAs(const QString& path);
  // Asks to save a modified document. False when the user cancelled (or the
  // save failed), which aborts whatever asked.
  bool ConfirmSave();
  // Shows the document's and the caret's state in the caption, the status
  // bar, the inspector and the menus. The window runs it itself once per
  // event-loop turn after a change; public for benchmarks.
  void ShowCurrentState();

  // Chooses the file name for an untitled document; empty when cancelled.
  // Replaceable so that the main window can offer its shared save dialog.
  std::function<QString()> AskSaveName;

 signals:
  // From the destructor, while the window's grid still exists: partners let go of it.
  void goingAway(EditorWindow* window);
  // After each ShowCurrentState: the frame brings its own commands in line.
  void stateShown();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Queues one ShowCurrentState for the turn, however many signals ask.
  void ScheduleStateUpdate();
  void ConnectStateSignals();
  EditorServices MakeServices();
  EditorSettingsTargets SettingsTargets();
  void RestoreSettings();
  void WriteSettings();
  void WithProgress(const std::function<void()>& work);
  bool WriteDocument(const QString& path);
  // Before the first save onto a disk: asks, and writes the undo data when
  // the user wants it. False when the save is not to go on.
  bool ConfirmDiskWrite();
  // The caption's modified mark and the status bar's panels.
  void ShowStatus();
  // Caption, status panel and file panel after the document's file changed.
  void ShowDocumentName();
  void ShowCaption(bool modified);
  // A disk's path, size, sectors and unreadable sectors in the status bar.
  void ShowDiskStatus();
  int DefaultFontPixels() const;
  void SetMarkZeros(bool checked);
  // The one cell-paint hook of the grid, shared by the three markers.
  enum class CellMarker { None, Zeros, Results, Compare };
  void InstallMarker(CellMarker marker);

  engine::EditorHexGrid* grid_;
  QWidget* inspectorPanel_;
  DataInspector* inspector_;
  QCheckBox* swapEndianBox_;
  QCheckBox* markZerosBox_;
  FilePanel* filePanel_;
  NotepadPanel* toolPanel_;
  DiskChangeBar* diskChangeBar_;
  QSplitter* splitter_;
  SearchCommands* search_ = nullptr;
  DocumentPrompts* prompts_ = nullptr;
  AnalysisCommands* analysis_ = nullptr;
  engine::ClipboardController* clipboard_ = nullptr;
  engine::DropController* dragDrop_ = nullptr;
  EditorWindow* comparePartner_ = nullptr;
  QMetaObject::Connection partnerGone_;
  DifferenceCounter* differences_ = nullptr;
  QLabel* differencePanel_ = nullptr;
  EditorMenus* menus_ = nullptr;
  QStatusBar* statusBar_;
  QLabel* modifiedPanel_;
  QLabel* pathPanel_;
  QLabel* positionPanel_ = nullptr;
  QLabel* selectionPanel_ = nullptr;
  QLabel* modePanel_ = nullptr;
  QLabel* accessPanel_ = nullptr;
  QLabel* charsetPanel_ = nullptr;
  QString documentPath_;
  QString caption_;
  int64_t startOffset_ = 0;
  bool stateUpdatePending_ = false;
  // The user agreed to write this disk's sectors in place.
  bool diskWriteConfirmed_ = false;
};

}  // namespace editor
