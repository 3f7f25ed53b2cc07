#pragma once

#include <cstdint>
#include <string>

#include "engine/core/CopyWithProgress.h"

namespace sysdata {

// Turns bytes done of a known total into the shared progress reports: 0 at
// the start, each new whole percent, 100 at the end. Cancel raises
// EMPDatavisor "Operation Cancelled".
class ProgressMeter {
 public:
  ProgressMeter(const engine::ProgressEvent& event, engine::ProgressKind kind, std::string label, uint64_t total);

  void Start() { Report(0); }
  void Advance(uint64_t done);
  void Finish() { Report(100); }

 private:
  void Report(int percent);

  const engine::ProgressEvent& event_;
  engine::ProgressKind kind_;
  std::string label_;
  uint64_t total_;
  int last_ = -1;
};

}  // namespace sysdata
