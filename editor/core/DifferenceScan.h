#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/DocumentBytes.h"

namespace editor {

// Two documents compared byte by byte at the same positions, over the length
// they have in common (bytes beyond the shorter one are not differences).
struct ComparedBytes {
  const engine::DocumentBytes* a = nullptr;
  const engine::DocumentBytes* b = nullptr;
  int64_t Common() const {
    const int64_t sizeA = a->Size();
    const int64_t sizeB = b->Size();
    return sizeA < sizeB ? sizeA : sizeB;
  }
};

// A run of differing bytes, both ends included.
struct DifferenceRun {
  int64_t first = 0;
  int64_t last = 0;
  bool operator==(const DifferenceRun&) const = default;
};

// The number of differing bytes in [from, to) of the common length.
int64_t CountDifferences(const ComparedBytes& bytes, int64_t from, int64_t to);

// The next run that starts after position (the caret), or the previous run
// that starts before it; a run containing position counts from its start.
std::optional<DifferenceRun> NextDifference(const ComparedBytes& bytes, int64_t position);
std::optional<DifferenceRun> PreviousDifference(const ComparedBytes& bytes, int64_t position);

}  // namespace editor
