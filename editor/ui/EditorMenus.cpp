#include "editor/ui/EditorMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "editor/ui/EditorWindow.h"
#include "engine/widget/EditorHexGrid.h"
#include "editor/ui/MessageHelpers.h"
#include "sysdata/ui/ShowFileProperties.h"

namespace editor {

namespace {

constexpr const char* kHexOffsets = "-!10:0x|";
constexpr const char* kDecOffsets = "a:|";
constexpr const char* kOctalOffsets = "0!8:o|";

}  // namespace

EditorMenus::EditorMenus(EditorWindow* editor)
    : QObject(editor), editor_(editor), edit_(new QMenu(tr("&Edit"))), format_(new QMenu(tr("F&ormat"))),
      tools_(new QMenu(tr("&Tools"))), hexPopup_(new QMenu) {
  engine::EditorHexGrid* hexed = editor->Hexed();

  // Undo is Ctrl+Z and Redo Ctrl+Shift+Z, as everywhere else on the desktop;
  // Alt+Backspace and Ctrl+Y stay as second shortcuts.
  QAction* undo = edit_->addAction(tr("Undo"), this, [this, hexed] { Apply([hexed] { hexed->Undo(); }); });
  undo->setObjectName(QStringLiteral("cmUndo"));
  undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
  QAction* redo = edit_->addAction(tr("Redo"), this, [this, hexed] { Apply([hexed] { hexed->Redo(); }); });
  redo->setObjectName(QStringLiteral("cmRedo"));
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  edit_->addSeparator();
  struct Item {
    const char* caption;
    const char* name;
    QKeySequence key;
  };
  // Commands whose work comes with later features stay disabled until then.
  const Item later[] = {{"Cut", "cmCut", QKeySequence(Qt::CTRL | Qt::Key_X)},
                        {"Copy", "cmCopy", QKeySequence(Qt::CTRL | Qt::Key_C)},
                        {"Paste", "cmPaste", QKeySequence(Qt::CTRL | Qt::Key_V)},
                        {nullptr, nullptr, {}},
                        {"Find...", "cmFind", QKeySequence(Qt::CTRL | Qt::Key_F)},
                        {"Find Next", "cmFindnext", QKeySequence(Qt::Key_F3)},
                        {"Replace...", "cmReplace", QKeySequence(Qt::CTRL | Qt::Key_R)},
                        {"Go to Address...", "cmGoto", QKeySequence(Qt::CTRL | Qt::Key_G)},
                        {"Set Start offset...", "cmStartOffset", {}},
                        {"Convert File...", "cmConvert", {}}};
  for (const Item& item : later) {
    if (!item.caption) {
      edit_->addSeparator();
      continue;
    }
    QAction* action = edit_->addAction(tr(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    action->setShortcut(item.key);
    action->setEnabled(false);
  }
  // The nibble commands act at the caret's high nibble and carry no description.
  QAction* insertNibble = edit_->addAction(tr("Insert Nibble"), this, [this, hexed] {
    Apply([hexed] { hexed->InsertNibble(hexed->CaretPosition(), true); });
  });
  insertNibble->setObjectName(QStringLiteral("cmInsertNibble"));
  QAction* deleteNibble = edit_->addAction(tr("Delete Nibble"), this, [this, hexed] {
    Apply([hexed] { hexed->DeleteNibble(hexed->CaretPosition(), true); });
  });
  deleteNibble->setObjectName(QStringLiteral("cmDeleteNibble"));
  edit_->addSeparator();
  QAction* properties = edit_->addAction(tr("File Properties"), this, [this] {
    sysdata::ShowFileProperties(editor_, editor_->DocumentPath());
  });
  properties->setObjectName(QStringLiteral("cmFileProperties"));

  QMenu* offsets = format_->addMenu(tr("Offset Display"));
  auto* offsetGroup = new QActionGroup(this);
  AddChoice(offsets, tr("Hex"), QStringLiteral("cmOffsetHex"), offsetGroup, [hexed] { hexed->SetOffsetFormat(kHexOffsets); });
  AddChoice(offsets, tr("Dec"), QStringLiteral("cmOffsetDec"), offsetGroup, [hexed] { hexed->SetOffsetFormat(kDecOffsets); });
  AddChoice(offsets, tr("Octal"), QStringLiteral("cmOffsetOctal"), offsetGroup,
            [hexed] { hexed->SetOffsetFormat(kOctalOffsets); });
  QMenu* lineSize = format_->addMenu(tr("Line Size"));
  auto* lineGroup = new QActionGroup(this);
  for (int bytes : {16, 32, 64}) {
    AddChoice(lineSize, tr("%1 Bytes").arg(bytes), QStringLiteral("cmLineSize%1").arg(bytes), lineGroup,
              [hexed, bytes] { hexed->SetBytesPerRow(bytes); });
  }
  QMenu* columns = format_->addMenu(tr("Column  Width"));
  auto* columnGroup = new QActionGroup(this);
  for (int bytes : {1, 2, 4}) {
    AddChoice(columns, bytes == 1 ? tr("1 Byte") : tr("%1 Bytes").arg(bytes), QStringLiteral("cmColumnWidth%1").arg(bytes),
              columnGroup, [hexed, bytes] { hexed->SetBytesPerColumn(bytes); });
  }
  format_->addSeparator();
  AddToggle(format_, tr("Grid"), QStringLiteral("cmGrid"), [hexed](bool on) { hexed->SetDrawGridLines(on); });
  AddToggle(format_, tr("Swap Nibbles"), QStringLiteral("cmSwapNibbles"), [hexed](bool on) { hexed->SetSwapNibbles(on); });
  AddToggle(format_, tr("Show Rulers"), QStringLiteral("cmShowRulers"), [hexed](bool on) { hexed->SetShowRuler(on); });
  AddToggle(format_, tr("Unicode Chars"), QStringLiteral("cmUnicodeChars"), [hexed](bool on) { hexed->SetUnicodeChars(on); });
  AddToggle(format_, tr("Unicode Big Endian"), QStringLiteral("cmUnicodeBigEndian"),
            [hexed](bool on) { hexed->SetUnicodeBigEndian(on); });

  for (const char* caption : {"Datetime search...", "String search...", "Clear results"}) {
    tools_->addAction(tr(caption))->setEnabled(false);
  }
  StorageAfterLoadProps();

  hexPopup_->setObjectName(QStringLiteral("HexPopup"));
  const char* popupItems[] = {"cmUndo", "cmRedo", nullptr, "cmCut", "cmCopy", "cmPaste", nullptr, "cmInsertNibble",
                              "cmDeleteNibble", nullptr, "cmFind", "cmFindnext", nullptr, "cmGoto", nullptr};
  for (const char* name : popupItems) {
    if (name) {
      hexPopup_->addAction(Action(QString::fromLatin1(name)));
    } else {
      hexPopup_->addSeparator();
    }
  }
  // Compare marking comes with file compare; until then there is nothing to clear.
  hexPopup_->addAction(tr("Clear Compare Results"))->setEnabled(false);
  connect(hexPopup_, &QMenu::aboutToShow, this, &EditorMenus::UpdateStates);
}

EditorMenus::~EditorMenus() {
  delete hexPopup_;
  delete edit_;
  delete format_;
  delete tools_;
}

QAction* EditorMenus::Action(const QString& objectName) const {
  for (QMenu* menu : {edit_, format_, tools_}) {
    if (auto* action = menu->findChild<QAction*>(objectName)) return action;
  }
  return nullptr;
}

QAction* EditorMenus::AddChoice(QMenu* menu, const QString& caption, const QString& name, QActionGroup* group,
                                const std::function<void()>& apply) {
  QAction* action = menu->addAction(caption, this, [this, apply] { Apply(apply); });
  action->setObjectName(name);
  action->setCheckable(true);
  group->addAction(action);
  return action;
}

QAction* EditorMenus::AddToggle(QMenu* menu, const QString& caption, const QString& name,
                                const std::function<void(bool)>& apply) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  action->setCheckable(true);
  connect(action, &QAction::triggered, this, [this, apply](bool on) { Apply([&] { apply(on); }); });
  return action;
}

// A refused value (an odd-sized file in unicode mode, say) is reported and the
// marks return to what the control really shows.
void EditorMenus::Apply(const std::function<void()>& change) {
  try {
    change();
  } catch (const std::exception& e) {
    ShowApplicationError(editor_, QString::fromStdString(e.what()));
  }
  StorageAfterLoadProps();
  editor_->HexedChange();
}

void EditorMenus::UpdateStates() {
  engine::EditorHexGrid* hexed = editor_->Hexed();
  const bool hasData = hexed->DataSize() > 0;
  QAction* undo = Action(QStringLiteral("cmUndo"));
  undo->setEnabled(hexed->CanUndo());
  undo->setText(tr("Undo ") + QString::fromStdString(hexed->UndoDescription()));
  Action(QStringLiteral("cmRedo"))->setEnabled(hexed->CanRedo());
  Action(QStringLiteral("cmInsertNibble"))->setEnabled(hasData);
  Action(QStringLiteral("cmDeleteNibble"))->setEnabled(hasData);
}

void EditorMenus::StorageAfterLoadProps() {
  engine::EditorHexGrid* hexed = editor_->Hexed();
  const QString offsets = QString::fromStdString(hexed->OffsetFormatText());
  Action(QStringLiteral("cmOffsetHex"))->setChecked(offsets.compare(kHexOffsets, Qt::CaseInsensitive) == 0);
  Action(QStringLiteral("cmOffsetDec"))->setChecked(offsets.compare(kDecOffsets, Qt::CaseInsensitive) == 0);
  Action(QStringLiteral("cmOffsetOctal"))->setChecked(offsets.compare(kOctalOffsets, Qt::CaseInsensitive) == 0);
  for (int bytes : {16, 32, 64}) {
    Action(QStringLiteral("cmLineSize%1").arg(bytes))->setChecked(hexed->BytesPerRow() == bytes);
  }
  for (int bytes : {1, 2, 4}) {
    Action(QStringLiteral("cmColumnWidth%1").arg(bytes))->setChecked(hexed->BytesPerColumn() == bytes);
  }
  Action(QStringLiteral("cmGrid"))->setChecked(hexed->DrawGridLines());
  Action(QStringLiteral("cmSwapNibbles"))->setChecked(hexed->SwapNibbles());
  Action(QStringLiteral("cmShowRulers"))->setChecked(hexed->ShowRuler());
  Action(QStringLiteral("cmUnicodeChars"))->setChecked(hexed->UnicodeChars());
  QAction* bigEndian = Action(QStringLiteral("cmUnicodeBigEndian"));
  bigEndian->setChecked(hexed->UnicodeBigEndian());
  bigEndian->setEnabled(hexed->UnicodeChars());
}

}  // namespace editor
