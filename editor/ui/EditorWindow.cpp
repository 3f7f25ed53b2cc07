#include "editor/ui/EditorWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFrame>
#include <QPainter>
#include <QLabel>
#include <QSplitter>
#include <QHBoxLayout>
#include <QStatusBar>
#include <QVBoxLayout>

#include "engine/core/AtomicFileWriter.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/FileNameCodec.h"
#include "engine/widget/ClipboardController.h"
#include "engine/widget/DropController.h"
#include "editor/ui/AnalysisCommands.h"
#include "editor/ui/DataInspector.h"
#include "editor/ui/DifferenceCounter.h"
#include "editor/ui/InspectorTree.h"
#include "editor/ui/DocumentPrompts.h"
#include "editor/ui/EditorMenus.h"
#include "editor/ui/FormatChoiceDialog.h"
#include "editor/ui/SearchCommands.h"
#include "engine/widget/LargeFileQuestion.h"
#include "editor/core/StatusTexts.h"
#include "editor/ui/FilePanel.h"
#include "engine/widget/EditorHexGrid.h"
#include "editor/ui/NotepadPanel.h"
#include "editor/ui/ProgressScope.h"
#include "editor/core/CellMarkers.h"
#include "editor/core/DifferenceScan.h"
#include "editor/ui/MessageHelpers.h"

namespace editor {

namespace {

// The bytes of a name for the system, also when they are not valid UTF-8.
std::string FileNameBytes(const QString& path) { return engine::EncodeFileName(path.toStdU16String()); }

}  // namespace

EditorWindow::EditorWindow(QWidget* parent)
    : QWidget(parent),
      hexed_(new engine::EditorHexGrid),
      inspectorPanel_(new QFrame),
      inspector_(new DataInspector(hexed_, inspectorPanel_)),
      swapEndianBox_(new QCheckBox(tr("Swap Endian"), inspectorPanel_)),
      markZerosBox_(new QCheckBox(tr("Mark Zeros"), inspectorPanel_)),
      filePanel_(new FilePanel(inspectorPanel_)),
      toolPanel_(new NotepadPanel),
      splitter_(new QSplitter(Qt::Horizontal, this)),
      statusBar_(new QStatusBar(this)) {
  hexed_->setObjectName(QStringLiteral("Hexed"));
  // Left: the inspector over the two options and the file panel.
  static_cast<QFrame*>(inspectorPanel_)->setFrameShape(QFrame::StyledPanel);
  inspectorPanel_->setObjectName(QStringLiteral("InspectorPanel"));
  swapEndianBox_->setObjectName(QStringLiteral("cbxSwap"));
  markZerosBox_->setObjectName(QStringLiteral("cbxMarkZeros"));
  connect(swapEndianBox_, &QCheckBox::clicked, this, [this] { HexedChange(); });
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
  right->addWidget(hexed_, 1);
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
  hexed_->setFont(font);
  hexed_->setFocus();
  hexed_->SetBytesPerRow(16);
  hexed_->SetShowRuler(true);
  hexed_->SetFocusFrame(false);
  hexed_->SetShowPositionIfNotFocused(true);

  // Key and mouse releases in the grid, and its double-click, refresh the window.
  hexed_->installEventFilter(this);
  hexed_->viewport()->installEventFilter(this);
  connect(hexed_, &engine::EditorHexGrid::doubleClicked, this, [this] { SetStartOffset(hexed_->CaretPosition()); });
  search_ = new SearchCommands(this);
  prompts_ = new DocumentPrompts(this);
  analysis_ = new AnalysisCommands(this);
  // Copied bytes leave the clipboard with the window (the controller goes with the grid).
  clipboard_ = new engine::ClipboardController(*hexed_);
  clipboard_->ChooseFormat = [this](engine::FormatChoice& choice) { return FormatChoiceDialog::Choose(this, choice); };
  // Drag and drop stays off until the user switches it on (Format menu).
  dragDrop_ = new engine::DropController(*hexed_, *clipboard_);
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
  menus_ = new EditorMenus(this);
  RestoreSettings();

  AskSaveName = [this] { return QFileDialog::getSaveFileName(this, tr("Save As"), QString(), tr("All files (*)")); };
}

EditorWindow::~EditorWindow() {
  emit goingAway(this);
}

void EditorWindow::StartUntitled() {
  documentPath_ = kNewDocumentPath;
  hexed_->NewDocument(kNewDocumentPath.toStdString());
  // An empty document takes what is typed at once: overwrite has nothing to overwrite.
  if (hexed_->AllowInsertMode()) hexed_->SetInsertMode(true);
  ShowDocumentName();
  HexedChange();
}

void EditorWindow::LoadDocument(const QString& path) {
  // The window takes the path only once the file is in: a window whose load
  // failed must never be able to save over that file.
  WithProgress([&] { hexed_->LoadFromFile(FileNameBytes(path)); });
  documentPath_ = path;
  ShowDocumentName();
  inspector_->HashDocument(true);
  HexedChange();
}

bool EditorWindow::SaveDocument(const QString& path) {
  if (documentPath_.isEmpty() || path != documentPath_) {
    throw std::runtime_error("The document was not loaded from " + path.toStdString() +
                             "; use Save As to write it there.");
  }
  if (!WriteDocument(path)) return false;
  inspector_->HashDocument(false);
  HexedChange();
  return true;
}

bool EditorWindow::SaveDocumentAs(const QString& path) {
  if (!WriteDocument(path)) return false;
  // Like every editor: the window now stands for the file it wrote, so the
  // next Save goes there, with its backup.
  documentPath_ = path;
  ShowDocumentName();
  inspector_->HashDocument(false);
  HexedChange();
  return true;
}

// The safe save writes a new file beside the old one and renames it into
// place. A folder that cannot take that new file leaves only writing over
// the file itself, which the user must agree to.
bool EditorWindow::WriteDocument(const QString& path) {
  try {
    WithProgress([&] { hexed_->SaveToFile(FileNameBytes(path), true); });
    return true;
  } catch (const engine::EFolderNotWritable&) {
    if (!AskYesNo(this, kInPlaceQuestion)) return false;
  }
  WithProgress([&] { hexed_->SaveToFileInPlace(FileNameBytes(path), true); });
  return true;
}

void EditorWindow::ShowDocumentName() {
  const bool untitled = documentPath_ == kNewDocumentPath;
  // The path keeps every byte of the name; what is shown follows the one display rule.
  const QString shown = QString::fromStdU16String(engine::ShownFileName(documentPath_.toStdU16String()));
  SetCaption(untitled ? kNewDocumentPath : QFileInfo(shown).fileName());
  setToolTip(shown);
  pathPanel_->setText(untitled ? QString() : shown);
  if (!untitled) filePanel_->ShowFile(documentPath_);
}

void EditorWindow::InsertFile(const QString& path) {
  const auto bytes = engine::ReadOutsideFile(FileNameBytes(path), engine::AskBeforeReadingLarge(this));
  if (!bytes) return;
  hexed_->InsertBuffer(bytes->data(), static_cast<int32_t>(bytes->size()), true, "Insert File", hexed_->CaretPosition());
  HexedChange();
}

void EditorWindow::AppendFile(const QString& path) {
  const auto bytes = engine::ReadOutsideFile(FileNameBytes(path), engine::AskBeforeReadingLarge(this));
  if (!bytes) return;
  hexed_->AppendBuffer(bytes->data(), static_cast<int32_t>(bytes->size()), true, "Append File");
  HexedChange();
}

void EditorWindow::SaveSelectionAs(const QString& path) {
  // Written beside the target and renamed into place, like every save.
  WithProgress([&] {
    engine::AtomicFileWriter writer(FileNameBytes(path));
    hexed_->SaveRangeToStream(writer.Stream(), static_cast<int32_t>(std::min(hexed_->SelStart(), hexed_->SelEnd())),
                              hexed_->SelCount());
    writer.Commit();
  });
}

bool EditorWindow::ConfirmSave() {
  if (!hexed_->Modified()) return true;
  const QString fileName = QString::fromStdString(hexed_->FileName());
  switch (AskConfirmation(this, QStringLiteral("Save changes to file ") + fileName + QStringLiteral("?"))) {
    case QMessageBox::No:
      return true;
    case QMessageBox::Yes:
      break;
    default:
      return false;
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

void EditorWindow::SetStartOffset(int32_t offset) {
  startOffset_ = offset;
  inspector_->ShowStartOffset(offset);
  HexedChange();
}

void EditorWindow::ApplicationEventsIdle() {
  // Only the cheap state: the change refresh (checksums and all) runs after edits, not on idle.
  ShowModifiedState();
  menus_->UpdateStates();
}

void EditorWindow::HexedChange() {
  ShowModifiedState();
  inspector_->RefreshCaret(startOffset_, swapEndianBox_->isChecked());
}

void EditorWindow::ShowModifiedState() {
  const bool modified = hexed_->Modified();
  modifiedPanel_->setText(modified ? QStringLiteral("Modified") : QString());
  ShowCaption(modified);
  const StatusTexts texts = MakeStatusTexts({
      .caretPosition = hexed_->CaretPosition(),
      .offsetFormat = hexed_->ParsedOffsetFormat(),
      .hexLowerCase = hexed_->HexLowerCase(),
      .selectionLength = hexed_->SelCount(),
      .insertMode = hexed_->InsertMode(),
      .readOnly = hexed_->ReadOnlyView() || (hexed_->FileIsReadOnly() && documentPath_ != kNewDocumentPath),
      .unicode = hexed_->UnicodeChars(),
      .translation = hexed_->Translation(),
  });
  positionPanel_->setText(QString::fromStdString(texts.position));
  selectionPanel_->setText(QString::fromStdString(texts.selection));
  modePanel_->setText(QString::fromStdString(texts.mode));
  accessPanel_->setText(QString::fromStdString(texts.access));
  charsetPanel_->setText(QString::fromStdString(texts.charset));
}

void EditorWindow::SetCaption(const QString& caption) {
  caption_ = caption;
  ShowCaption(hexed_->Modified());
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
  const int pixels = fixed.pixelSize() > 0 ? fixed.pixelSize()
                                           : qRound(fixed.pointSizeF() * logicalDpiY() / 72.0);
  return std::max(11, pixels);
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == hexed_ && event->type() == QEvent::KeyRelease) ||
      (watched == hexed_->viewport() && event->type() == QEvent::MouseButtonRelease)) {
    HexedChange();
  }
  return QWidget::eventFilter(watched, event);
}

// The grid passes on the context menu requests over its data cells.
void EditorWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (!hexed_->rect().contains(hexed_->mapFrom(this, event->pos()))) {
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
  hexed_->OnProgress = progress.Event();
  struct Detach {
    engine::EditorHexGrid* hexed;
    ~Detach() { hexed->OnProgress = nullptr; }
  } detach{hexed_};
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
    case CellMarker::None:
      hexed_->OnDrawCell = nullptr;
      break;
    case CellMarker::Zeros:
      hexed_->OnDrawCell = [this, paint](QPainter& canvas, int col, int64_t row, QString&, const QRect&, bool&) {
        paint(canvas, ZeroMarkOf(*hexed_, col, row), QColor(128, 0, 0), Qt::gray);
      };
      break;
    case CellMarker::Results:
      hexed_->OnDrawCell = [this, paint](QPainter& canvas, int col, int64_t row, QString&, const QRect&, bool&) {
        paint(canvas, ResultMarkOf(*hexed_, col, row, analysis_->Results()), QColor(128, 0, 0), Qt::gray);
      };
      break;
    case CellMarker::Compare:
      hexed_->OnDrawCell = [this, paint](QPainter& canvas, int col, int64_t row, QString&, const QRect&, bool&) {
        if (comparePartner_) paint(canvas, CompareMarkOf(*hexed_, *comparePartner_->Hexed(), col, row), Qt::black, Qt::black);
      };
      break;
  }
  hexed_->viewport()->update();
}

void EditorWindow::SetComparePartner(EditorWindow* partner) {
  disconnect(partnerGone_);
  markZerosBox_->setChecked(false);
  comparePartner_ = partner;
  partnerGone_ = connect(partner, &EditorWindow::goingAway, this, [this](EditorWindow* gone) {
    if (gone == comparePartner_) ClearCompare();
  });
  differences_->Compare(hexed_, partner->Hexed());
  InstallMarker(CellMarker::Compare);
}

void EditorWindow::ClearCompare() {
  disconnect(partnerGone_);
  comparePartner_ = nullptr;
  differences_->Compare(nullptr, nullptr);
  InstallMarker(CellMarker::None);
}

const QString& EditorWindow::DifferenceText() const { return differences_->Text(); }

void EditorWindow::GoToDifference(bool forward) {
  if (!comparePartner_) return;
  engine::EditorHexGrid* partner = comparePartner_->Hexed();
  const ComparedBytes bytes{&hexed_->Bytes(), &partner->Bytes()};
  const int64_t from = hexed_->SelCount() > 0 ? hexed_->Selection().low : hexed_->CaretPosition();
  const auto run = forward ? NextDifference(bytes, from) : PreviousDifference(bytes, from);
  if (run) {
    // The caret on the run's start, the run selected.
    hexed_->SetSelStart(run->first);
    hexed_->SetSelEnd(run->last);
  }
  HexedChange();
}

}  // namespace editor
