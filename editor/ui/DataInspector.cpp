#include "editor/ui/DataInspector.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <optional>
#include <utility>

#include "editor/ui/InspectorTree.h"
#include "engine/widget/EditorHexGrid.h"

namespace editor {

namespace {

// The system's short date and long time; the long time without its zone,
// since a timestamp in a file carries none.
InspectorLocale SystemLocale() {
  const QLocale locale = QLocale::system();
  QString timeFormat = locale.timeFormat(QLocale::LongFormat);
  timeFormat.remove(QLatin1Char('t'));
  timeFormat = timeFormat.trimmed();
  return {.decimalSeparator = locale.decimalPoint().toStdString(),
          .formatDateTime = [locale, timeFormat](const DateTimeFields& f, bool withTime) {
            QString text = locale.toString(QDate(f.year, f.month, f.day), QLocale::ShortFormat);
            if (withTime)
              text += QLatin1Char(' ') + locale.toString(QTime(f.hour, f.minute, f.second, f.millisecond), timeFormat);
            return text.toStdString();
          }};
}

}  // namespace

DataInspector::DataInspector(engine::EditorHexGrid* hexed, QWidget* treeParent)
    : QObject(treeParent), hexed_(hexed), tree_(new InspectorTree(treeParent)), locale_(SystemLocale()) {
  tree_->setObjectName(QStringLiteral("Inspector"));
  connect(hexed_, &engine::EditorHexGrid::changed, this, &DataInspector::BytesChanged);
  restartTimer_.setSingleShot(true);
  restartTimer_.setInterval(kRestartDelayMs);
  connect(&restartTimer_, &QTimer::timeout, this, &DataInspector::StartWaitingJobs);
  // Opening or closing the rows starts or stops the selection's checksums.
  for (auto signal : {&QTreeWidget::itemExpanded, &QTreeWidget::itemCollapsed}) {
    connect(tree_, signal, this, [this] {
      if (documentDeferred_ && tree_->RowShown(kDocumentCrc)) StartHashDocument();
      HashSelection();
      Show();
    });
  }
}

int DataInspector::PreferredWidth() const {
  QStringList values;
  for (const std::string& sample : WidestValueSamples(locale_)) values.push_back(QString::fromStdString(sample));
  return tree_->WidthFor(values);
}

void DataInspector::ShowStartOffset(int64_t startOffset) {
  FillStartOffset(texts_, startOffset);
  Show();
}

void DataInspector::RefreshCaret(int64_t startOffset, bool swapEndian) {
  const int64_t size = hexed_->DataSize();
  if (size == 0) return;
  const int64_t p = std::clamp<int64_t>(hexed_->CaretPosition(), 0, size - 1);
  CaretFacts facts{
      .caretPosition = p, .startOffset = startOffset, .swapEndian = swapEndian, .selectionCount = hexed_->SelCount()};
  const int64_t shown = std::min<int64_t>(8, size - p);
  hexed_->Bytes().Read(p, std::span<uint8_t>(facts.bytes.data(), static_cast<size_t>(shown)));
  FillCaretValues(texts_, facts, locale_);
  HashSelection();
  Show();
}

bool DataInspector::HashesPending() const {
  return documentWaiting_ || selectionWaiting_ || documentRunner_.Busy() || selectionRunner_.Busy();
}

// Every change of the bytes makes a new revision. The document's checksums
// describe it as loaded or saved; only a run still under way follows the
// edits, starting again once they pause.
void DataInspector::BytesChanged() {
  ++revision_;
  if (documentWaiting_ || documentRunner_.Busy()) {
    documentRunner_.Cancel();
    documentWaiting_ = true;
    restartTimer_.start();
  }
}

void DataInspector::HashDocument(bool withSize) {
  if (withSize) texts_[kDocumentSize] = std::to_string(hexed_->DataSize()) + " B";
  // A disk opens with its Summary closed: reading all of it is the user's choice.
  if (withSize && hexed_->Doc().IsDevice()) {
    if (QTreeWidgetItem* row = tree_->RowOf(kDocumentCrc); row && row->parent()) row->parent()->setExpanded(false);
  }
  documentWaiting_ = false;
  StartHashDocument();
  Show();
}

void DataInspector::StartHashDocument() {
  documentRunner_.Cancel();
  documentDeferred_ = hexed_->Doc().IsDevice() && !tree_->RowShown(kDocumentCrc);
  if (documentDeferred_) {
    SetHashes(Target::Document, {});
    return;
  }
  const engine::PieceSnapshot bytes = hexed_->Doc().Snapshot();
  PieceFingerprint fingerprint = PieceFingerprint::Of(bytes, 0, bytes.Size());
  if (!ShowQuickHashes(Target::Document, bytes, 0, bytes.Size(), fingerprint)) {
    StartHashJob(Target::Document, bytes, 0, bytes.Size(), std::move(fingerprint));
  }
}

// Checksums of the last selection, kept for as long as neither the selection
// nor the bytes change, and computed only while their rows can be seen.
void DataInspector::HashSelection() {
  if (hexed_->SelCount() > 0) {
    SelectionRange seen{.low = hexed_->Selection().low, .count = hexed_->SelCount(), .revision = revision_};
    if (!seen.SameAs(selection_)) {
      seen.bytes = hexed_->Doc().Snapshot();
      selection_ = std::move(seen);
    }
  }
  if (!tree_->RowShown(kSelectionCrc)) {
    if (selectionWaiting_ || selectionRunner_.Busy()) {
      // Not computed after all: the rows ask again when opened.
      selectionRunner_.Cancel();
      selectionWaiting_ = false;
      if (selection_.SameAs(hashedSelection_)) selection_.bytes = std::move(hashedSelection_.bytes);
      hashedSelection_ = {};
    }
    return;
  }
  if (selection_.count == 0 || selection_.SameAs(hashedSelection_)) return;
  selectionRunner_.Cancel();
  selectionWaiting_ = false;
  // The snapshot is held only until the checksums are known: it keeps the
  // bytes of the document as it was alive.
  hashedSelection_ = std::move(selection_);
  selection_ = {.low = hashedSelection_.low, .count = hashedSelection_.count, .revision = hashedSelection_.revision};
  hashedSelectionPrint_ = PieceFingerprint::Of(hashedSelection_.bytes, hashedSelection_.low, hashedSelection_.count);
  if (ShowQuickHashes(Target::Selection, hashedSelection_.bytes, hashedSelection_.low, hashedSelection_.count,
                      hashedSelectionPrint_)) {
    hashedSelection_.bytes = {};
  } else {
    // A selection dragged or typed into changes at every event: start once it rests.
    selectionWaiting_ = true;
    restartTimer_.start();
  }
}

bool DataInspector::ShowQuickHashes(Target target, const engine::PieceSnapshot& bytes, int64_t from, int64_t count,
                                    const PieceFingerprint& fingerprint) {
  if (const std::optional<HashTexts> known = CacheOf(target).Find(fingerprint)) {
    SetHashes(target, *known);
    return true;
  }
  if (count > kImmediateHashBytes) {
    SetHashes(target, {.crc = kPending, .md5 = kPending});
    return false;
  }
  if (target == Target::Selection) ++selectionHashRuns_;
  const HashTexts hashes = ComputeHashes(bytes, from, count);
  CacheOf(target).Put(fingerprint, hashes);
  SetHashes(target, hashes);
  return true;
}

void DataInspector::StartHashJob(Target target, const engine::PieceSnapshot& bytes, int64_t from, int64_t count,
                                 PieceFingerprint fingerprint) {
  if (target == Target::Selection) ++selectionHashRuns_;
  HashRunner& runner = target == Target::Document ? documentRunner_ : selectionRunner_;
  runner.Start(std::make_shared<HashJob>(bytes, from, count),
               [this, target, fingerprint = std::move(fingerprint)](const HashTexts& hashes, std::exception_ptr error) {
                 if (target == Target::Selection) hashedSelection_.bytes = {};
                 if (error) {
                   SetHashes(target, {});
                   Show();
                   std::rethrow_exception(error);
                 }
                 CacheOf(target).Put(fingerprint, hashes);
                 SetHashes(target, hashes);
                 Show();
               });
}

void DataInspector::StartWaitingJobs() {
  if (std::exchange(documentWaiting_, false)) StartHashDocument();
  if (std::exchange(selectionWaiting_, false)) {
    StartHashJob(Target::Selection, hashedSelection_.bytes, hashedSelection_.low, hashedSelection_.count,
                 hashedSelectionPrint_);
  }
  Show();
}

void DataInspector::SetHashes(Target target, const HashTexts& hashes) {
  // A checksum over the zeros that stand for unreadable sectors would describe no real disk.
  const engine::Document& document = hexed_->Doc();
  const bool unreadable =
      !hashes.crc.empty() &&
      (target == Target::Document
           ? document.UnreadableCount() > 0
           : document.UnreadableIn(hashedSelection_.low, hashedSelection_.low + hashedSelection_.count) > 0);
  texts_[target == Target::Document ? kDocumentCrc : kSelectionCrc] = unreadable ? kUnreadableHash : hashes.crc;
  texts_[target == Target::Document ? kDocumentMd5 : kSelectionMd5] = unreadable ? kUnreadableHash : hashes.md5;
}

void DataInspector::Show() { tree_->ShowTexts(texts_); }

}  // namespace editor
