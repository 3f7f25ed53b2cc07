/*
 * Reports whole percents of the work done to the caller's progress event, which is held by
 * reference and so must outlive the meter, and throws when the event asks to cancel.
 */
#include "sysdata/core/ProgressMeter.h"

#include "engine/core/EngineErrors.h"

namespace sysdata {

ProgressMeter::ProgressMeter(const engine::ProgressEvent& event, engine::ProgressKind kind, std::string label,
                             uint64_t total)
    : event_(event), kind_(kind), label_(std::move(label)), total_(total) {}

void ProgressMeter::Advance(uint64_t done) {
  // A zero total would divide by zero, so nothing is reported.
  if (total_ == 0) return;
  // The result truncates: 3 done of 7 gives 42.
  const int percent = static_cast<int>(done >= total_ ? 100 : done * 100 / total_);
  // 100 is said once, by Finish, when the work is really done.
  if (percent < 100) Report(percent);
}

void ProgressMeter::Report(int percent) {
  if (!event_ || percent == last_) return;
  last_ = percent;
  bool cancel = false;
  event_(kind_, label_, percent, cancel);
  if (cancel) throw engine::EOperationCancelled();
}

}  // namespace sysdata
