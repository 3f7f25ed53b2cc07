/*
 * Builds the Edit, Format and Tools menus and the hex grid's context menu for one document window,
 * wiring each action to the grid, clipboard, search, prompts and analysis targets. Commands that
 * change the grid run through Apply, which reports exceptions, re-reads the grid's settings into
 * the check marks and emits commandApplied. UpdateStates sets enabled, visible, checked and text
 * states from the grid. It runs whenever the Edit menu or the popup opens and whenever the system
 * clipboard changes. The popup reuses the Edit menu's actions, so the Edit menu must be built
 * first.
 */
#include "editor/ui/EditorMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "editor/ui/AnalysisCommands.h"
#include "editor/ui/DeviceWriting.h"
#include "editor/ui/DocumentPrompts.h"
#include "editor/ui/MessageHelpers.h"
#include "editor/ui/SearchCommands.h"
#include "engine/core/Translation.h"
#include "engine/widget/ClipboardController.h"
#include "engine/widget/DropController.h"
#include "engine/widget/EditorHexGrid.h"
#include "sysdata/ui/ShowFileProperties.h"

namespace editor {

namespace {

// These strings go to SetOffsetFormat, and ShowGridProperties compares the grid's offset format
// text with the same strings to decide which Offset Display item is checked.
constexpr const char* kHexOffsets = "-!10:0x|";
constexpr const char* kDecOffsets = "a:|";
constexpr const char* kOctalOffsets = "0!8:o|";

}  // namespace

// The menus are created without a parent, so the destructor deletes them; the action groups are
// parented to this object instead.
EditorMenus::EditorMenus(const EditorMenuTargets& targets)
    : QObject(targets.dialogParent),
      targets_(targets),
      edit_(new QMenu(tr("&Edit"))),
      format_(new QMenu(tr("F&ormat"))),
      tools_(new QMenu(tr("&Tools"))),
      hexPopup_(new QMenu) {
  // The order matters: the popup reuses Edit actions, and ShowGridProperties reads the Format
  // actions, so both must exist first.
  CreateEditMenu();
  CreateFormatMenu();
  CreateToolsMenu();
  CreateHexPopup();
  ShowGridProperties();
  // The states are current whenever a menu opens; Paste also follows the
  // system clipboard, which changes outside any document.
  connect(edit_, &QMenu::aboutToShow, this, &EditorMenus::UpdateStates);
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &EditorMenus::UpdateStates);
}

EditorMenus::~EditorMenus() {
  // The popup holds the Edit menu's actions without owning them; the menus that added them own
  // them.
  delete hexPopup_;
  delete edit_;
  delete format_;
  delete tools_;
}

void EditorMenus::CreateEditMenu() {
  engine::EditorHexGrid* grid = &targets_.grid;
  EditorCommands& c = commands_;
  // Undo is Ctrl+Z and Redo Ctrl+Shift+Z, as everywhere else on the desktop;
  // Alt+Backspace and Ctrl+Y stay as second shortcuts.
  c.undo = AddCommand(edit_, tr("Undo"), "cmUndo", [this, grid] { Apply([grid] { grid->Undo(); }); });
  c.undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
  c.redo = AddCommand(edit_, tr("Redo"), "cmRedo", [this, grid] { Apply([grid] { grid->Redo(); }); });
  c.redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  edit_->addSeparator();
  engine::ClipboardController* clipboard = &targets_.clipboard;
  c.cut =
      AddCommand(edit_, tr("Cut"), "cmCut", [this, clipboard] { Apply([clipboard] { clipboard->CutToClipboard(); }); });
  c.cut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  c.copy = AddCommand(edit_, tr("Copy"), "cmCopy",
                      [this, clipboard] { Apply([clipboard] { clipboard->CopyToClipboard(); }); });
  c.copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  c.copyHexText = AddCommand(edit_, tr("Copy as Hex Text"), "cmCopyHexText",
                             [this, clipboard] { Apply([clipboard] { clipboard->CopyToClipboard(true); }); });
  c.paste = AddCommand(edit_, tr("Paste"), "cmPaste",
                       [this, clipboard] { Apply([clipboard] { clipboard->PasteFromClipboard(); }); });
  c.paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  edit_->addSeparator();
  SearchCommands* search = &targets_.search;
  DocumentPrompts* prompts = &targets_.prompts;
  c.find = AddCommand(edit_, tr("Find..."), "cmFind", [search] { search->Find(); });
  c.find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  c.findNext = AddCommand(edit_, tr("Find Next"), "cmFindnext", [search] { search->FindNext(); });
  c.findNext->setShortcut(QKeySequence(Qt::Key_F3));
  c.findPrevious = AddCommand(edit_, tr("Find Previous"), "cmFindPrevious", [search] { search->FindPrevious(); });
  c.findPrevious->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
  c.replace = AddCommand(edit_, tr("Replace..."), "cmReplace", [search] { search->Replace(); });
  c.replace->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  c.gotoAddress = AddCommand(edit_, tr("Go to Address..."), "cmGoto", [prompts] { prompts->GoToAddress(); });
  c.gotoAddress->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  c.startOffset =
      AddCommand(edit_, tr("Set Start offset..."), "cmStartOffset", [prompts] { prompts->SetStartOffset(); });
  c.convert = AddCommand(edit_, tr("Convert File..."), "cmConvert", [prompts] { prompts->ConvertFile(); });
  c.nextDifference =
      AddCommand(edit_, tr("Next Difference"), "cmNextDifference", [this] { targets_.services.goToDifference(true); });
  c.nextDifference->setShortcut(QKeySequence(Qt::Key_F6));
  c.previousDifference = AddCommand(edit_, tr("Previous Difference"), "cmPreviousDifference",
                                    [this] { targets_.services.goToDifference(false); });
  c.previousDifference->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
  // The nibble commands act at the caret's high nibble and carry no description.
  c.insertNibble = AddCommand(edit_, tr("Insert Nibble"), "cmInsertNibble",
                              [this, grid] { Apply([grid] { grid->InsertNibble(grid->CaretPosition(), true); }); });
  c.deleteNibble = AddCommand(edit_, tr("Delete Nibble"), "cmDeleteNibble",
                              [this, grid] { Apply([grid] { grid->DeleteNibble(grid->CaretPosition(), true); }); });
  edit_->addSeparator();
  // By the time triggered fires, the check mark has already toggled. Turning it on asks
  // ConfirmAllowWriting, and a refusal or turning it off makes the view read-only. UpdateStates
  // then sets the mark from ReadOnlyView, which unchecks it again after a refusal.
  c.allowWriting = AddCommand(edit_, tr("Allow &Writing"), "cmAllowWriting", [this, grid] {
    const bool allow = commands_.allowWriting->isChecked() &&
                       ConfirmAllowWriting(targets_.dialogParent, QString::fromStdString(grid->FileName()));
    grid->SetReadOnlyView(!allow);
    UpdateStates();
  });
  c.allowWriting->setCheckable(true);
  // Hidden until UpdateStates finds that the document is a device.
  c.allowWriting->setVisible(false);
  c.fileProperties = AddCommand(edit_, tr("File Properties"), "cmFileProperties", [this] {
    sysdata::ShowFileProperties(targets_.dialogParent, targets_.services.documentPath());
  });
}

void EditorMenus::CreateFormatMenu() {
  engine::EditorHexGrid* grid = &targets_.grid;
  EditorCommands& c = commands_;
  QMenu* offsets = format_->addMenu(tr("Offset Display"));
  auto* offsetGroup = new QActionGroup(this);
  // The choices of one submenu share an exclusive group, so checking one unchecks the others.
  c.offsetHex = AddChoice(offsets, tr("Hex"), QStringLiteral("cmOffsetHex"), offsetGroup,
                          [grid] { grid->SetOffsetFormat(kHexOffsets); });
  c.offsetDec = AddChoice(offsets, tr("Dec"), QStringLiteral("cmOffsetDec"), offsetGroup,
                          [grid] { grid->SetOffsetFormat(kDecOffsets); });
  c.offsetOctal = AddChoice(offsets, tr("Octal"), QStringLiteral("cmOffsetOctal"), offsetGroup,
                            [grid] { grid->SetOffsetFormat(kOctalOffsets); });
  QMenu* lineSize = format_->addMenu(tr("Line Size"));
  auto* lineGroup = new QActionGroup(this);
  // The loop runs over c.lineSize and reads kLineSizes at the same index, so both must have the
  // same length; the same holds for columnWidth and kColumnWidths.
  for (size_t i = 0; i < c.lineSize.size(); ++i) {
    const int bytes = kLineSizes[i];
    c.lineSize[i] = AddChoice(lineSize, tr("%1 Bytes").arg(bytes), QStringLiteral("cmLineSize%1").arg(bytes), lineGroup,
                              [grid, bytes] { grid->SetBytesPerRow(bytes); });
  }
  QMenu* columns = format_->addMenu(tr("Column  Width"));
  auto* columnGroup = new QActionGroup(this);
  for (size_t i = 0; i < c.columnWidth.size(); ++i) {
    const int bytes = kColumnWidths[i];
    c.columnWidth[i] = AddChoice(columns, bytes == 1 ? tr("1 Byte") : tr("%1 Bytes").arg(bytes),
                                 QStringLiteral("cmColumnWidth%1").arg(bytes), columnGroup,
                                 [grid, bytes] { grid->SetBytesPerColumn(bytes); });
  }
  QMenu* translation = format_->addMenu(tr("Translation"));
  auto* translationGroup = new QActionGroup(this);
  for (size_t i = 0; i < c.translation.size(); ++i) {
    // Index i is cast to TranslationKind, so the actions follow the enum's order from 0, and each
    // object name carries the index.
    const auto kind = static_cast<engine::TranslationKind>(i);
    c.translation[i] = AddChoice(translation, QString::fromLatin1(engine::TranslationMenuText(kind)),
                                 QStringLiteral("cmTranslation%1").arg(i), translationGroup,
                                 [grid, kind] { grid->SetTranslation(kind); });
  }
  format_->addSeparator();
  // A toggle passes its new checked state to the grid; if the grid refuses it, Apply resets the
  // mark through ShowGridProperties.
  c.grid = AddToggle(format_, tr("Grid"), "cmGrid", [grid](bool on) { grid->SetDrawGridLines(on); });
  c.swapNibbles =
      AddToggle(format_, tr("Swap Nibbles"), "cmSwapNibbles", [grid](bool on) { grid->SetSwapNibbles(on); });
  c.showRulers = AddToggle(format_, tr("Show Rulers"), "cmShowRulers", [grid](bool on) { grid->SetShowRuler(on); });
  c.unicodeChars =
      AddToggle(format_, tr("Unicode Chars"), "cmUnicodeChars", [grid](bool on) { grid->SetUnicodeChars(on); });
  c.unicodeBigEndian = AddToggle(format_, tr("Unicode Big Endian"), "cmUnicodeBigEndian",
                                 [grid](bool on) { grid->SetUnicodeBigEndian(on); });
  format_->addSeparator();
  engine::DropController* dragDrop = &targets_.dragDrop;
  c.dragDrop =
      AddToggle(format_, tr("Drag and Drop"), "cmDragDrop", [dragDrop](bool on) { dragDrop->SetOleDragDrop(on); });
}

void EditorMenus::CreateToolsMenu() {
  AnalysisCommands* analysis = &targets_.analysis;
  commands_.dateSearch =
      AddCommand(tools_, tr("Datetime search..."), "cmDateSearch", [analysis] { analysis->DateSearch(); });
  commands_.stringSearch =
      AddCommand(tools_, tr("String search..."), "cmStringSearch", [analysis] { analysis->StringSearch(); });
  commands_.clearResults =
      AddCommand(tools_, tr("Clear results"), "cmClearResults", [analysis] { analysis->ClearResults(); });
}

void EditorMenus::CreateHexPopup() {
  const EditorCommands& c = commands_;
  hexPopup_->setObjectName(QStringLiteral("HexPopup"));
  // nullptr marks a separator.
  const QAction* items[] = {c.undo,  c.redo,     nullptr,        c.cut,          c.copy,
                            c.paste, nullptr,    c.insertNibble, c.deleteNibble, nullptr,
                            c.find,  c.findNext, nullptr,        c.gotoAddress,  nullptr};
  for (const QAction* item : items) {
    if (item) {
      // The same QAction objects appear in the Edit menu and in the popup, so enabling or renaming
      // one changes both.
      hexPopup_->addAction(const_cast<QAction*>(item));
    } else {
      hexPopup_->addSeparator();
    }
  }
  // Clear Compare Results exists only in the popup, and UpdateStates enables it along with the
  // difference commands.
  commands_.clearCompare = AddCommand(hexPopup_, tr("Clear Compare Results"), "cmClearCompare",
                                      [this] { targets_.services.clearCompare(); });
  connect(hexPopup_, &QMenu::aboutToShow, this, &EditorMenus::UpdateStates);
}

// A command without work yet is shown disabled.
QAction* EditorMenus::AddCommand(QMenu* menu, const QString& caption, const char* name,
                                 const std::function<void()>& run) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  if (run) {
    // With this as the context object, the connection ends when the menus object is destroyed.
    connect(action, &QAction::triggered, this, run);
  } else {
    action->setEnabled(false);
  }
  return action;
}

QAction* EditorMenus::AddChoice(QMenu* menu, const QString& caption, const QString& name, QActionGroup* group,
                                const std::function<void()>& apply) {
  // The chosen value is applied through Apply, so a refused choice puts the check back on the
  // grid's real setting.
  QAction* action = menu->addAction(caption, this, [this, apply] { Apply(apply); });
  action->setObjectName(name);
  action->setCheckable(true);
  group->addAction(action);
  return action;
}

QAction* EditorMenus::AddToggle(QMenu* menu, const QString& caption, const char* name,
                                const std::function<void(bool)>& apply) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  action->setCheckable(true);
  // The inner lambda captures on by reference; Apply calls it before returning, while on still
  // exists.
  connect(action, &QAction::triggered, this, [this, apply](bool on) { Apply([&] { apply(on); }); });
  return action;
}

// A refused value (an odd-sized file in unicode mode, say) is reported and the
// marks return to what the control really shows.
void EditorMenus::Apply(const std::function<void()>& change) {
  try {
    change();
  } catch (const std::exception& e) {
    ShowApplicationError(targets_.dialogParent, QString::fromStdString(e.what()));
  }
  // This runs whether or not change threw, so a refused toggle or choice shows the grid's real
  // state again.
  ShowGridProperties();
  // This is emitted after every command, refused or not.
  emit commandApplied();
}

void EditorMenus::UpdateStates() {
  engine::EditorHexGrid* grid = &targets_.grid;
  const bool hasData = grid->DataSize() > 0;
  const bool canUndo = grid->CanUndo();
  commands_.undo->setEnabled(canUndo);
  // With nothing to undo the item reads plainly "Undo".
  commands_.undo->setText(canUndo ? tr("Undo ") + QString::fromStdString(grid->UndoDescription()) : tr("Undo"));
  commands_.redo->setEnabled(grid->CanRedo());
  commands_.cut->setEnabled(grid->CanCut());
  commands_.copy->setEnabled(grid->CanCopy());
  commands_.copyHexText->setEnabled(grid->CanCopy());
  // Paste follows the clipboard controller's CanPaste, which is why a clipboard change also calls
  // this method.
  commands_.paste->setEnabled(targets_.clipboard.CanPaste());
  commands_.insertNibble->setEnabled(hasData);
  commands_.deleteNibble->setEnabled(hasData);
  // Find Next, Find Previous, Replace and Set Start offset stay enabled: each
  // says itself when there is nothing to do.
  commands_.find->setEnabled(hasData);
  commands_.gotoAddress->setEnabled(hasData);
  commands_.convert->setEnabled(hasData);
  const bool comparing = targets_.services.comparing();
  commands_.nextDifference->setEnabled(comparing);
  commands_.previousDifference->setEnabled(comparing);
  commands_.clearCompare->setEnabled(comparing);
  // The Allow Writing item is shown only for a device, and checked only while that device's view
  // is writable.
  commands_.allowWriting->setVisible(grid->Doc().IsDevice());
  commands_.allowWriting->setChecked(grid->Doc().IsDevice() && !grid->ReadOnlyView());
}

void EditorMenus::ShowGridProperties() {
  engine::EditorHexGrid* grid = &targets_.grid;
  EditorCommands& c = commands_;
  const QString offsets = QString::fromStdString(grid->OffsetFormatText());
  // Only a case-insensitive match of the whole text checks an item; any other format text leaves
  // all three unchecked.
  c.offsetHex->setChecked(offsets.compare(kHexOffsets, Qt::CaseInsensitive) == 0);
  c.offsetDec->setChecked(offsets.compare(kDecOffsets, Qt::CaseInsensitive) == 0);
  c.offsetOctal->setChecked(offsets.compare(kOctalOffsets, Qt::CaseInsensitive) == 0);
  // A row size not found in kLineSizes leaves every Line Size item unchecked, and the same holds
  // for column widths.
  for (size_t i = 0; i < c.lineSize.size(); ++i) c.lineSize[i]->setChecked(grid->BytesPerRow() == kLineSizes[i]);
  for (size_t i = 0; i < c.columnWidth.size(); ++i) {
    c.columnWidth[i]->setChecked(grid->BytesPerColumn() == kColumnWidths[i]);
  }
  for (size_t i = 0; i < c.translation.size(); ++i) {
    c.translation[i]->setChecked(grid->Translation() == static_cast<engine::TranslationKind>(i));
  }
  c.grid->setChecked(grid->DrawGridLines());
  c.swapNibbles->setChecked(grid->SwapNibbles());
  c.showRulers->setChecked(grid->ShowRuler());
  c.unicodeChars->setChecked(grid->UnicodeChars());
  c.unicodeBigEndian->setChecked(grid->UnicodeBigEndian());
  // Unicode Big Endian can be changed only while Unicode Chars is on.
  c.unicodeBigEndian->setEnabled(grid->UnicodeChars());
  c.dragDrop->setChecked(targets_.dragDrop.OleDragDrop());
}

}  // namespace editor
