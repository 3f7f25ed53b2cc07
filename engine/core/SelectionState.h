#pragma once

#include <cstdint>

namespace engine {

// Inclusive byte range [low, high] after aligning the smaller end down to its
// unit and the larger one to the last byte of its unit (capped at the data).
struct AlignedRange {
  int64_t first;   // the aligned value of the first argument
  int64_t second;  // the aligned value of the second argument
};
AlignedRange AlignToUnits(int64_t a, int64_t b, int unit, int64_t dataSize);
int64_t AlignDown(int64_t value, int unit);

// The selection of a grid: which end came first, its bounds, and where an
// interactive selection was anchored.
struct SelectionState {
  int64_t startRaw = -1;  // -1: nothing selected
  int64_t low = -1;
  int64_t high = -1;
  int64_t anchor = -1;
  bool shiftSelecting = false;

  bool Empty() const { return startRaw < 0; }
  int64_t Count() const { return Empty() ? 0 : high - low + 1; }
  bool Contains(int64_t pos) const { return !Empty() && low <= pos && pos <= high; }
  // The end that was not given first.
  int64_t OtherEnd() const { return startRaw == high ? low : high; }
  void Clear() { startRaw = low = high = -1; }
};

}  // namespace engine
