/*
 * Counts differing bytes between two grids a slice at a time. Compare hooks both grids' change
 * signals to Restart; Restart zeroes the progress and starts a zero-interval timer. Each tick runs
 * Step over at most kSliceBytes more of the common length, and the last slice stops the timer and
 * shows the total.
 */
#include "editor/ui/DifferenceCounter.h"

#include <algorithm>

#include "editor/core/DifferenceScan.h"
#include "engine/widget/EditorHexGrid.h"

namespace editor {

DifferenceCounter::DifferenceCounter(QObject* parent) : QObject(parent) {
  // An interval of 0 fires whenever the event loop is idle, so each slice runs between events.
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, &DifferenceCounter::Step);
}

void DifferenceCounter::Compare(engine::EditorHexGrid* mine, engine::EditorHexGrid* partner) {
  disconnect(mineChanged_);
  disconnect(partnerChanged_);
  mine_ = mine;
  partner_ = partner;
  if (!mine_ || !partner_) {
    timer_.stop();
    SetText(QString());
    return;
  }
  mineChanged_ = connect(mine_, &engine::EditorHexGrid::changed, this, &DifferenceCounter::Restart);
  partnerChanged_ = connect(partner_, &engine::EditorHexGrid::changed, this, &DifferenceCounter::Restart);
  Restart();
}

void DifferenceCounter::Restart() {
  done_ = 0;
  count_ = 0;
  SetText(tr("Differences: %1").arg(QStringLiteral("\u2026")));
  timer_.start();
}

// The bytes are read where they are; an edit between two slices restarts the count.
void DifferenceCounter::Step() {
  const ComparedBytes bytes{&mine_->Bytes(), &partner_->Bytes()};
  // With a common length of 70 MiB and 32 MiB slices, the slices end at 32, 64 and 70 MiB.
  const int64_t to = std::min(bytes.Common(), done_ + kSliceBytes);
  count_ += CountDifferences(bytes, done_, to);
  done_ = to;
  if (done_ < bytes.Common()) return;
  timer_.stop();
  SetText(tr("Differences: %1").arg(count_));
}

void DifferenceCounter::SetText(const QString& text) {
  // The signal is emitted only when the text really changes.
  if (text == text_) return;
  text_ = text;
  emit textChanged(text_);
}

}  // namespace editor
