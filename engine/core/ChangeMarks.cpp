/*
 * Stores marked positions as a map of disjoint half-open runs. Set merges a new mark with touching
 * runs and splits a run to clear one, so lookups take one map search.
 */
#include "engine/core/ChangeMarks.h"

#include <iterator>

namespace engine {

bool ChangeMarks::Get(int64_t pos) const {
  if (pos < 0 || pos >= size_) return false;
  // The run starting at or before pos is the one just before upper_bound.
  auto run = runs_.upper_bound(pos);
  if (run == runs_.begin()) return false;
  --run;
  return pos < run->second;
}

void ChangeMarks::Set(int64_t pos, bool value) {
  if (pos < 0 || Get(pos) == value) return;
  if (value) {
    if (pos >= size_) size_ = pos + 1;
    int64_t start = pos;
    int64_t end = pos + 1;
    auto next = runs_.lower_bound(pos);
    if (next != runs_.begin()) {
      const auto previous = std::prev(next);
      // E.g. runs {2→5}, Set(5, true): the run ending at 5 absorbs the mark and becomes {2→6}.
      if (previous->second == pos) {
        start = previous->first;
        runs_.erase(previous);
      }
    }
    if (next != runs_.end() && next->first == end) {
      end = next->second;
      runs_.erase(next);
    }
    runs_[start] = end;
    return;
  }
  // Get(pos) was true: pos lies in a run, which splits around it.
  auto run = std::prev(runs_.upper_bound(pos));
  const int64_t start = run->first;
  const int64_t end = run->second;
  runs_.erase(run);
  if (start < pos) runs_[start] = pos;
  if (pos + 1 < end) runs_[pos + 1] = end;
}

void ChangeMarks::Clear() {
  runs_.clear();
  size_ = 0;
}

void ChangeMarks::Truncate(int64_t size) {
  if (size >= size_) return;
  size_ = size < 0 ? 0 : size;
  runs_.erase(runs_.lower_bound(size_), runs_.end());
  if (!runs_.empty() && runs_.rbegin()->second > size_) runs_.rbegin()->second = size_;
}

}  // namespace engine
