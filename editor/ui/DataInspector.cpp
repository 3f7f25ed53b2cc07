#include "editor/ui/DataInspector.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <algorithm>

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
            if (withTime) text += QLatin1Char(' ') + locale.toString(QTime(f.hour, f.minute, f.second, f.millisecond), timeFormat);
            return text.toStdString();
          }};
}

}  // namespace

DataInspector::DataInspector(engine::EditorHexGrid* hexed, QWidget* treeParent)
    : QObject(treeParent), hexed_(hexed), tree_(new InspectorTree(treeParent)), locale_(SystemLocale()) {
  tree_->setObjectName(QStringLiteral("Inspector"));
  // Every change of the bytes makes a new revision; checksums of an older
  // one are never shown as current.
  connect(hexed_, &engine::EditorHexGrid::changed, this, [this] { ++revision_; });
  stepper_.setInterval(0);
  connect(&stepper_, &QTimer::timeout, this, &DataInspector::Step);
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
  CaretFacts facts{.caretPosition = p, .startOffset = startOffset, .swapEndian = swapEndian,
                   .selectionCount = hexed_->SelCount()};
  const int64_t shown = std::min<int64_t>(8, size - p);
  hexed_->Bytes().Read(p, std::span<uint8_t>(facts.bytes.data(), static_cast<size_t>(shown)));
  FillCaretValues(texts_, facts, locale_);
  HashSelection();
  Show();
}

// Checksums of the selection, kept for as long as neither the selection nor the bytes change.
void DataInspector::HashSelection() {
  if (hexed_->SelCount() == 0) return;  // the last selection's checksums stay
  const SelectionKey key{.low = hexed_->Selection().low, .count = hexed_->SelCount(), .revision = revision_};
  if (key == selectionKey_) return;
  selectionKey_ = key;
  ++selectionHashRuns_;
  if (key.count <= kImmediateHashBytes) {
    selectionJob_.Stop();
    const HashTexts hashes = ComputeHashes(hexed_->Bytes(), key.low, key.count);
    texts_[kSelectionCrc] = hashes.crc;
    texts_[kSelectionMd5] = hashes.md5;
    return;
  }
  texts_[kSelectionCrc] = texts_[kSelectionMd5] = kPending;
  selectionJob_.Start(hexed_->Bytes(), key.low, key.count);
  stepper_.start();
}

void DataInspector::HashDocument(bool withSize) {
  if (withSize) texts_[kDocumentSize] = std::to_string(hexed_->DataSize()) + " B";
  documentRevision_ = revision_;
  if (hexed_->DataSize() <= kImmediateHashBytes) {
    documentJob_.Stop();
    const HashTexts hashes = ComputeHashes(hexed_->Bytes(), 0, hexed_->DataSize());
    texts_[kDocumentCrc] = hashes.crc;
    texts_[kDocumentMd5] = hashes.md5;
  } else {
    texts_[kDocumentCrc] = texts_[kDocumentMd5] = kPending;
    documentJob_.Start(hexed_->Bytes(), 0, hexed_->DataSize());
    stepper_.start();
  }
  Show();
}

// One slice of whichever checksums are pending. A job whose bytes changed
// starts again over the bytes as they now are.
void DataInspector::Step() {
  if (documentJob_.Running()) {
    if (documentRevision_ != revision_ || documentJob_.Size() != hexed_->DataSize()) {
      documentRevision_ = revision_;
      documentJob_.Start(hexed_->Bytes(), 0, hexed_->DataSize());
    }
    if (documentJob_.Step(kSliceBytes)) {
      texts_[kDocumentCrc] = documentJob_.Result().crc;
      texts_[kDocumentMd5] = documentJob_.Result().md5;
      Show();
    }
  } else if (selectionJob_.Running()) {
    if (selectionKey_.revision != revision_ ||
        selectionJob_.From() + selectionJob_.Size() > hexed_->DataSize()) {
      // The selection's bytes changed: the next refresh starts it anew.
      selectionJob_.Stop();
      selectionKey_ = {};
    } else if (selectionJob_.Step(kSliceBytes)) {
      texts_[kSelectionCrc] = selectionJob_.Result().crc;
      texts_[kSelectionMd5] = selectionJob_.Result().md5;
      Show();
    }
  }
  if (!HashesPending()) stepper_.stop();
}

void DataInspector::Show() { tree_->ShowTexts(texts_); }

}  // namespace editor
