#include "engine/core/SelectionState.h"

#include <algorithm>

namespace engine {

int64_t AlignDown(int64_t value, int unit) {
  // Floor division so that values left of zero stay left of it.
  int64_t q = value / unit;
  if (value % unit != 0 && value < 0) --q;
  return q * unit;
}

AlignedRange AlignToUnits(int64_t a, int64_t b, int unit, int64_t dataSize) {
  const int64_t lo = AlignDown(std::min(a, b), unit);
  const int64_t hi = std::min(AlignDown(std::max(a, b), unit) + unit - 1, dataSize - 1);
  return a <= b ? AlignedRange{lo, hi} : AlignedRange{hi, lo};
}

}  // namespace engine
