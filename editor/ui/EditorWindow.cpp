#include "editor/ui/EditorWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "editor/core/CellMarkers.h"
#include "editor/core/DeviceTitle.h"
#include "editor/core/DifferenceScan.h"
#include "editor/core/StatusTexts.h"
#include "editor/ui/AnalysisCommands.h"
#include "editor/ui/DataInspector.h"
#include "editor/ui/DeviceWriting.h"
#include "editor/ui/DifferenceCounter.h"
#include "editor/ui/DiskChangeBar.h"
#include "editor/ui/DocumentPrompts.h"
#include "editor/ui/EditorMenus.h"
#include "editor/ui/EditorSettings.h"
#include "editor/ui/FilePanel.h"
#include "editor/ui/FormatChoiceDialog.h"
#include "editor/ui/InspectorTree.h"
#include "editor/ui/MessageHelpers.h"
#include "editor/ui/NotepadPanel.h"
#include "editor/ui/ProgressScope.h"
#include "editor/ui/SearchCommands.h"
#include "engine/core/AtomicFileWriter.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/FileNameCodec.h"
#include "engine/widget/ClipboardController.h"
#include "engine/widget/DropController.h"
#include "engine/widget/EditorHexGrid.h"
#include "engine/widget/LargeFileQuestion.h"

namespace editor {

namespace {

// The bytes of a name for the system, also when they are not valid UTF-8.
std::string FileNameBytes(const QString& path) { return engine::EncodeFileName(path.toStdU16String()); }

}  // namespace

EditorWindow::EditorWindow(QWidget* parent)
    : QWidget(parent),
      grid_(new engine::EditorHexGrid),
      inspectorPanel_(new QFrame),
      inspector_(new DataInspector(grid_, inspectorPanel_)),
      swapEndianBox_(new QCheckBox(tr("Swap Endian"), inspectorPanel_)),
      markZerosBox_(new QCheckBox(tr("Mark Zeros"), inspectorPanel_)),
      filePanel_(new FilePanel(inspectorPanel_)),
      toolPanel_(new NotepadPanel),
      diskChangeBar_(new DiskChangeBar(grid_)),
      splitter_(new QSplitter(Qt::Horizontal, this)),
      statusBar_(new QStatusBar(this)) {
  grid_->setObjectName(QStringLiteral("Hexed"));
  // Left: the inspector over the two options and the file panel.
  static_cast<QFrame*>(inspectorPanel_)->setFrameShape(QFrame::StyledPanel);
  inspectorPanel_->setObjectName(QStringLiteral("InspectorPanel"));
  swapEndianBox_->setObjectName(QStringLiteral("cbxSwap"));
  markZerosBox_->setObjectName(QStringLiteral("cbxMarkZeros"));
  connect(swapEndianBox_, &QCheckBox::clicked, this, &EditorWindow::ScheduleStateUpdate);
  connect(markZerosBox_, &QCheckBox::clicked, this, &EditorWindow::SetMarkZeros);
  auto* options = new QHBoxLayout;
  options->setContentsMargins(4, 0, 4, 0);
  options->addWidget(swapEndianBox_);
  options->addWidget(markZerosBox_);
  auto* left = new QVBoxLayout(inspectorPanel_);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  left->addWidget(inspector_->Tree(), 1);
  left->addLayout(options);
  left->addWidget(filePanel_);

  // Right: the grid above the notepad.
  auto* editorPanel = new QWidget;
  editorPanel->setObjectName(QStringLiteral("EditorPanel"));
  auto* right = new QVBoxLayout(editorPanel);
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(0);
  right->addWidget(diskChangeBar_);
  right->addWidget(grid_, 1);
  right->addWidget(toolPanel_);

  splitter_->addWidget(inspectorPanel_);
  splitter_->addWidget(editorPanel);
  splitter_->setStretchFactor(1, 1);
  // The inspector as wide as its values at the desktop font; a width the user
  // chose is restored later.
  const int inspectorWidth =
      std::max(254, inspector_->PreferredWidth() + 2 * static_cast<QFrame*>(inspectorPanel_)->frameWidth());
  splitter_->setSizes({inspectorWidth, std::max(200, 760 - inspectorWidth)});
  splitter_->setChildrenCollapsible(false);

  modifiedPanel_ = new QLabel(statusBar_);
  modifiedPanel_->setMinimumWidth(50);
  modifiedPanel_->setAlignment(Qt::AlignCenter);
  pathPanel_ = new QLabel(statusBar_);
  statusBar_->addWidget(modifiedPanel_);
  statusBar_->addWidget(pathPanel_, 1);
  // Where the caret is and what typing does, as every hex editor shows it.
  for (QLabel** panel : {&positionPanel_, &selectionPanel_, &modePanel_, &accessPanel_, &charsetPanel_}) {
    *panel = new QLabel(statusBar_);
    statusBar_->addPermanentWidget(*panel);
  }
  statusBar_->setSizeGripEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(splitter_, 1);
  layout->addWidget(statusBar_);
  resize(760, 469);

  // The form's settings of the control (several are restored from the stored settings later).
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(DefaultFontPixels());
  grid_->setFont(font);
  grid_->setFocus();
  grid_->SetBytesPerRow(16);
  grid_->SetShowRuler(true);
  grid_->SetFocusFrame(false);
  grid_->SetShowPositionIfNotFocused(true);

  connect(grid_, &engine::EditorHexGrid::doubleClicked, this, [this] { SetStartOffset(grid_->CaretPosition()); });
  search_ = new SearchCommands(*grid_, this);
  prompts_ = new DocumentPrompts(*grid_, MakeServices(), this);
  analysis_ = new AnalysisCommands(*grid_, *toolPanel_, *inspector_, this);
  // Copied bytes leave the clipboard with the window (the controller goes with the grid).
  clipboard_ = new engine::ClipboardController(*grid_);
  clipboard_->ChooseFormat = [this](engine::FormatChoice& choice) { return FormatChoiceDialog::Choose(this, choice); };
  clipboard_->ConfirmLargeCopy = [this](int64_t count) {
    const bool copy = AskYesNo(
        this,
        tr("Copy %1 MiB to the clipboard? Every program that pastes it gets a copy of its own.").arg(count >> 20));
    grid_->setFocus();
    return copy;
  };
  // Drag and drop stays off until the user switches it on (Format menu).
  dragDrop_ = new engine::DropController(*grid_, *clipboard_);
  differences_ = new DifferenceCounter(this);
  differencePanel_ = new QLabel(statusBar_);
  statusBar_->addPermanentWidget(differencePanel_);
  differencePanel_->hide();
  connect(differences_, &DifferenceCounter::textChanged, this, [this](const QString& text) {
    differencePanel_->setText(text);
    differencePanel_->setVisible(!text.isEmpty());
  });
  // Until "Mark Zeros" or a comparison takes it, the hook marks the date-time search's results.
  InstallMarker(CellMarker::Results);
  menus_ = new EditorMenus({.grid = *grid_,
                            .clipboard = *clipboard_,
                            .dragDrop = *dragDrop_,
                            .search = *search_,
                            .prompts = *prompts_,
                            .analysis = *analysis_,
                            .services = MakeServices(),
                            .dialogParent = this});
  RestoreSettings();
  ConnectStateSignals();
  connect(diskChangeBar_, &DiskChangeBar::reloadRequested, this, &EditorWindow::ReloadDocument);

  AskSaveName = [this] { return QFileDialog::getSaveFileName(this, tr("Save As"), QString(), tr("All files (*)")); };
}

EditorWindow::~EditorWindow() {
  emit goingAway(this);
  // The menus hear the clipboard, which the clipboard controller empties as
  // the children go: they must not outlive the grid they refresh from.
  delete menus_;
  menus_ = nullptr;
}

EditorServices EditorWindow::MakeServices() {
  return {.documentPath = [this] { return documentPath_; },
          .setStartOffset = [this](int64_t offset) { SetStartOffset(offset); },
          .comparing = [this] { return comparePartner_ != nullptr; },
          .goToDifference = [this](bool forward) { GoToDifference(forward); },
          .clearCompare = [this] { ClearCompare(); }};
}

// Everything the window shows of the grid follows its signals; the window's
// own state (start offset, compare partner, options) asks for the same update.
void EditorWindow::ConnectStateSignals() {
  using Grid = engine::EditorHexGrid;
  for (auto signal : {&Grid::changed, &Grid::selectionChanged, &Grid::fileNameChanged, &Grid::insertModeChanged,
                      &Grid::unreadableFound}) {
    connect(grid_, signal, this, &EditorWindow::ScheduleStateUpdate);
  }
  connect(grid_, &Grid::modifiedChanged, this, &EditorWindow::ScheduleStateUpdate);
  connect(menus_, &EditorMenus::commandApplied, this, &EditorWindow::ScheduleStateUpdate);
  ScheduleStateUpdate();
}

void EditorWindow::ScheduleStateUpdate() {
  if (stateUpdatePending_) return;
  stateUpdatePending_ = true;
  QMetaObject::invokeMethod(this, &EditorWindow::ShowCurrentState, Qt::QueuedConnection);
}

EditorSettingsTargets EditorWindow::SettingsTargets() {
  return {.window = *this,
          .grid = *grid_,
          .dragDrop = *dragDrop_,
          .notepad = *toolPanel_,
          .splitter = *splitter_,
          .inspectorPanel = *inspectorPanel_};
}

void EditorWindow::RestoreSettings() {
  RestoreEditorSettings(SettingsTargets());
  menus_->ShowGridProperties();
}

void EditorWindow::WriteSettings() { WriteEditorSettings(SettingsTargets()); }

void EditorWindow::StartUntitled() {
  documentPath_ = kNewDocumentPath;
  grid_->NewDocument(kNewDocumentPath.toStdString());
  // An empty document takes what is typed at once: overwrite has nothing to overwrite.
  if (grid_->AllowInsertMode()) grid_->SetInsertMode(true);
  ShowDocumentName();
}

void EditorWindow::LoadDocument(const QString& path) {
  // The window takes the path only once the file is in: a window whose load
  // failed must never be able to save over that file.
  WithProgress([&] { grid_->LoadFromFile(FileNameBytes(path)); });
  documentPath_ = path;
  ShowDocumentName();
  inspector_->HashDocument(true);
}

void EditorWindow::ReloadDocument() {
  const QString name = QFileInfo(documentPath_).fileName();
  if (grid_->Modified() &&
      !AskYesNo(this, tr("Reload %1 from disk? The changes made to it here are lost.").arg(name))) {
    grid_->setFocus();
    return;
  }
  try {
    WithProgress([&] { grid_->ReloadFromFile(FileNameBytes(documentPath_)); });
    inspector_->HashDocument(true);
  } catch (const std::exception& error) {
    ShowError(this, QString::fromStdString(error.what()));
  }
  diskChangeBar_->Check();
  grid_->setFocus();
}

bool EditorWindow::SaveDocument(const QString& path) {
  if (documentPath_.isEmpty() || path != documentPath_) {
    throw std::runtime_error("The document was not loaded from " + path.toStdString() +
                             "; use Save As to write it there.");
  }
  if (grid_->Doc().IsDevice() && !ConfirmDiskWrite()) return false;
  if (!WriteDocument(path)) return false;
  inspector_->HashDocument(false);
  return true;
}

bool EditorWindow::ConfirmDiskWrite() {
  const std::vector<engine::SectorRun> runs = grid_->Doc().ChangedSectorRuns();
  if (diskWriteConfirmed_ || runs.empty()) return true;
  const int64_t sectors = engine::RunSectors(runs, grid_->Doc().SectorSize());
  switch (AskBeforeDiskWrite(this, documentPath_, sectors, engine::RunBytes(runs))) {
    case DiskWriteChoice::Cancel: return false;
    case DiskWriteChoice::Write: break;
    case DiskWriteChoice::SaveUndoDataFirst: {
      const QString undo = AskSaveName ? AskSaveName() : QString();
      if (undo.isEmpty()) return false;
      grid_->Doc().SaveOldSectors(FileNameBytes(undo));
      break;
    }
  }
  diskWriteConfirmed_ = true;
  return true;
}

bool EditorWindow::SaveDocumentAs(const QString& path) {
  if (!WriteDocument(path)) return false;
  // Like every editor: the window now stands for the file it wrote, so the
  // next Save goes there, with its backup.
  documentPath_ = path;
  ShowDocumentName();
  inspector_->HashDocument(false);
  return true;
}

// The safe save writes a new file beside the old one and renames it into
// place. A folder that cannot take that new file leaves only writing over
// the file itself, which the user must agree to.
bool EditorWindow::WriteDocument(const QString& path) {
  try {
    WithProgress([&] { grid_->SaveToFile(FileNameBytes(path), true); });
    return true;
  } catch (const engine::EFolderNotWritable&) {
    if (!AskYesNo(this, kInPlaceQuestion)) return false;
  }
  WithProgress([&] { grid_->SaveToFileInPlace(FileNameBytes(path), true); });
  return true;
}

void EditorWindow::ShowDocumentName() {
  const bool untitled = documentPath_ == kNewDocumentPath;
  diskChangeBar_->Watch(untitled ? QString() : documentPath_);
  // The path keeps every byte of the name; what is shown follows the one display rule.
  const QString shown = QString::fromStdU16String(engine::ShownFileName(documentPath_.toStdU16String()));
  const engine::Document& document = grid_->Doc();
  if (document.IsDevice()) {
    // A disk says what it is: the size and sectors matter before anything is written.
    SetCaption(QString::fromStdString(DeviceCaption(QFileInfo(shown).fileName().toStdString(), document.Size())));
    setToolTip(shown);
    ShowDiskStatus();
    return;
  }
  SetCaption(untitled ? kNewDocumentPath : QFileInfo(shown).fileName());
  setToolTip(shown);
  pathPanel_->setText(untitled ? QString() : shown);
  if (!untitled) filePanel_->ShowFile(documentPath_);
}

void EditorWindow::InsertFile(const QString& path) {
  const auto bytes = engine::ReadOutsideFile(FileNameBytes(path), engine::AskBeforeReadingLarge(this));
  if (!bytes) return;
  grid_->InsertBuffer(bytes->data(), std::ssize(*bytes), true, "Insert File", grid_->CaretPosition());
}

void EditorWindow::AppendFile(const QString& path) {
  const auto bytes = engine::ReadOutsideFile(FileNameBytes(path), engine::AskBeforeReadingLarge(this));
  if (!bytes) return;
  grid_->AppendBuffer(bytes->data(), std::ssize(*bytes), true, "Append File");
}

void EditorWindow::SaveSelectionAs(const QString& path) {
  // Written beside the target and renamed into place, like every save.
  WithProgress([&] {
    engine::AtomicFileWriter writer(FileNameBytes(path));
    grid_->SaveRangeToStream(writer.Stream(), std::min(grid_->SelStart(), grid_->SelEnd()), grid_->SelCount());
    writer.Commit();
  });
}

bool EditorWindow::ConfirmSave() {
  if (!grid_->Modified()) return true;
  const QString fileName = QString::fromStdString(grid_->FileName());
  switch (AskConfirmation(this, QStringLiteral("Save changes to file ") + fileName + QStringLiteral("?"))) {
    case QMessageBox::No: return true;
    case QMessageBox::Yes: break;
    default: return false;
  }
  try {
    // An untitled document has no file to write to yet: ask for one, as Save does.
    if (documentPath_ == kNewDocumentPath) {
      const QString target = AskSaveName ? AskSaveName() : QString();
      if (target.isEmpty()) return false;
      if (!SaveDocumentAs(target)) return false;
    } else if (!SaveDocument(documentPath_)) {
      return false;
    }
  } catch (const std::exception& e) {
    ShowApplicationError(this, QString::fromStdString(e.what()));
    return false;
  }
  return true;
}

void EditorWindow::SetStartOffset(int64_t offset) {
  startOffset_ = offset;
  inspector_->ShowStartOffset(offset);
  ScheduleStateUpdate();
}

void EditorWindow::ShowCurrentState() {
  stateUpdatePending_ = false;
  ShowStatus();
  inspector_->RefreshCaret(startOffset_, swapEndianBox_->isChecked());
  menus_->UpdateStates();
  emit stateShown();
}

void EditorWindow::ShowDiskStatus() {
  const engine::Document& document = grid_->Doc();
  const QString shown = QString::fromStdU16String(engine::ShownFileName(documentPath_.toStdU16String()));
  pathPanel_->setText(QString::fromStdString(
      DeviceStatusText(shown.toStdString(), document.Size(), document.SectorSize(), document.UnreadableCount())));
}

void EditorWindow::ShowStatus() {
  const bool modified = grid_->Modified();
  if (grid_->Doc().IsDevice()) ShowDiskStatus();
  modifiedPanel_->setText(modified ? QStringLiteral("Modified") : QString());
  ShowCaption(modified);
  const StatusTexts texts = MakeStatusTexts({
      .caretPosition = grid_->CaretPosition(),
      .offsetFormat = grid_->ParsedOffsetFormat(),
      .hexLowerCase = grid_->HexLowerCase(),
      .selectionLength = grid_->SelCount(),
      .insertMode = grid_->InsertMode(),
      .readOnly = grid_->ReadOnlyView() || (grid_->FileIsReadOnly() && documentPath_ != kNewDocumentPath),
      .unicode = grid_->UnicodeChars(),
      .translation = grid_->Translation(),
  });
  positionPanel_->setText(QString::fromStdString(texts.position));
  selectionPanel_->setText(QString::fromStdString(texts.selection));
  modePanel_->setText(QString::fromStdString(texts.mode));
  accessPanel_->setText(QString::fromStdString(texts.access));
  charsetPanel_->setText(QString::fromStdString(texts.charset));
}

void EditorWindow::SetCaption(const QString& caption) {
  caption_ = caption;
  ShowCaption(grid_->Modified());
}

// The caption carries " *" while the document is modified; the frame shows it
// in its own title when the window is maximised.
void EditorWindow::ShowCaption(bool modified) {
  const QString title = modified ? caption_ + kModifiedMark : caption_;
  if (windowTitle() != title) setWindowTitle(title);
}

// The designed 11 pixels, or the desktop's fixed-width size when that is larger.
int EditorWindow::DefaultFontPixels() const {
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const int pixels = fixed.pixelSize() > 0 ? fixed.pixelSize() : qRound(fixed.pointSizeF() * logicalDpiY() / 72.0);
  return std::max(11, pixels);
}

// The grid passes on the context menu requests over its data cells.
void EditorWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (!grid_->rect().contains(grid_->mapFrom(this, event->pos()))) {
    QWidget::contextMenuEvent(event);
    return;
  }
  menus_->HexPopup()->popup(event->globalPos());
  event->accept();
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  // Asked whether it may close, the window writes its settings first.
  WriteSettings();
  if (ConfirmSave()) {
    event->accept();
  } else {
    event->ignore();
  }
}

// Long loads and saves report to a progress window that exists only for the
// length of the operation; it is gone before the caller shows any error.
void EditorWindow::WithProgress(const std::function<void()>& work) {
  ProgressScope progress(this);
  grid_->OnProgress = progress.Event();
  struct Detach {
    engine::EditorHexGrid* hexed;
    ~Detach() { hexed->OnProgress = nullptr; }
  } detach{grid_};
  work();
}

// Checked, the zero marker takes the hook (a comparison's partner stays
// set); unchecked, no marker is installed at all.
void EditorWindow::SetMarkZeros(bool checked) { InstallMarker(checked ? CellMarker::Zeros : CellMarker::None); }

void EditorWindow::InstallMarker(CellMarker marker) {
  const auto paint = [](QPainter& canvas, CellMark mark, const QColor& selectedBackground, const QColor& text) {
    if (mark == CellMark::Selected) {
      canvas.setBackground(selectedBackground);
      canvas.setPen(Qt::white);
    } else if (mark == CellMark::Marked) {
      canvas.setBackground(QColor(192, 220, 192));
      canvas.setPen(text);
    }
  };
  switch (marker) {
    case CellMarker::None: grid_->OnDrawCell = nullptr; break;
    case CellMarker::Zeros:
      grid_->OnDrawCell = [this, paint](QPainter& canvas, int col, int64_t row, QString&, const QRect&, bool&) {
        paint(canvas, ZeroMarkOf(*grid_, col, row), QColor(128, 0, 0), Qt::gray);
      };
      break;
    case CellMarker::Results:
      grid_->OnDrawCell = [this, paint](QPainter& canvas, int col, int64_t row, QString&, const QRect&, bool&) {
        paint(canvas, ResultMarkOf(*grid_, col, row, analysis_->Results()), QColor(128, 0, 0), Qt::gray);
      };
      break;
    case CellMarker::Compare:
      grid_->OnDrawCell = [this, paint](QPainter& canvas, int col, int64_t row, QString&, const QRect&, bool&) {
        if (comparePartner_)
          paint(canvas, CompareMarkOf(*grid_, *comparePartner_->Grid(), col, row), Qt::black, Qt::black);
      };
      break;
  }
  grid_->viewport()->update();
}

void EditorWindow::SetComparePartner(EditorWindow* partner) {
  disconnect(partnerGone_);
  markZerosBox_->setChecked(false);
  comparePartner_ = partner;
  partnerGone_ = connect(partner, &EditorWindow::goingAway, this, [this](EditorWindow* gone) {
    if (gone == comparePartner_) ClearCompare();
  });
  differences_->Compare(grid_, partner->Grid());
  InstallMarker(CellMarker::Compare);
  ScheduleStateUpdate();
}

void EditorWindow::ClearCompare() {
  disconnect(partnerGone_);
  comparePartner_ = nullptr;
  differences_->Compare(nullptr, nullptr);
  InstallMarker(CellMarker::None);
  ScheduleStateUpdate();
}

const QString& EditorWindow::DifferenceText() const { return differences_->Text(); }

void EditorWindow::GoToDifference(bool forward) {
  if (!comparePartner_) return;
  engine::EditorHexGrid* partner = comparePartner_->Grid();
  const ComparedBytes bytes{&grid_->Bytes(), &partner->Bytes()};
  const int64_t from = grid_->SelCount() > 0 ? grid_->Selection().low : grid_->CaretPosition();
  const auto run = forward ? NextDifference(bytes, from) : PreviousDifference(bytes, from);
  if (run) {
    // The caret on the run's start, the run selected.
    grid_->SetSelStart(run->first);
    grid_->SetSelEnd(run->last);
  }
}

}  // namespace editor
