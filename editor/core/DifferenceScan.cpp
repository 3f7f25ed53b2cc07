#include "editor/core/DifferenceScan.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <emmintrin.h>

namespace editor {

namespace {

bool Differs(const ComparedBytes& bytes, int64_t p) { return bytes.a[p] != bytes.b[p]; }

// The first differing position in [from, to), or to.
int64_t FirstDifference(const ComparedBytes& bytes, int64_t from, int64_t to) {
  int64_t p = from;
  // Whole equal blocks are skipped at memcmp's speed.
  constexpr int64_t kBlock = 4096;
  while (p + kBlock <= to && std::memcmp(bytes.a + p, bytes.b + p, kBlock) == 0) p += kBlock;
  while (p < to && !Differs(bytes, p)) ++p;
  return p;
}

int64_t RunEnd(const ComparedBytes& bytes, int64_t start) {
  int64_t p = start;
  while (p + 1 < bytes.Common() && Differs(bytes, p + 1)) ++p;
  return p;
}

int64_t RunStart(const ComparedBytes& bytes, int64_t inside) {
  int64_t p = inside;
  while (p > 0 && Differs(bytes, p - 1)) --p;
  return p;
}

}  // namespace

int64_t CountDifferences(const ComparedBytes& bytes, int64_t from, int64_t to) {
  to = std::min(to, bytes.Common());
  int64_t count = 0;
  int64_t p = std::max<int64_t>(0, from);
  // Sixteen bytes a step: the equal ones of a step are a bit mask, its zero bits the differences.
  for (; p + 16 <= to; p += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.a + p));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.b + p));
    count += 16 - std::popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))));
  }
  for (; p < to; ++p) count += Differs(bytes, p) ? 1 : 0;
  return count;
}

std::optional<DifferenceRun> NextDifference(const ComparedBytes& bytes, int64_t position) {
  const int64_t common = bytes.Common();
  int64_t from = std::max<int64_t>(0, position + 1);
  // Standing inside a run, the next one starts after its end.
  if (position >= 0 && position < common && Differs(bytes, position)) from = RunEnd(bytes, position) + 1;
  const int64_t start = FirstDifference(bytes, std::min(from, common), common);
  if (start >= common) return std::nullopt;
  return DifferenceRun{start, RunEnd(bytes, start)};
}

std::optional<DifferenceRun> PreviousDifference(const ComparedBytes& bytes, int64_t position) {
  const int64_t common = bytes.Common();
  int64_t p = std::min(position, common);
  if (p > 0 && p < common && Differs(bytes, p)) p = RunStart(bytes, p);
  // Back to the nearest differing byte before p, then to the start of its run.
  for (--p; p >= 0; --p) {
    if (Differs(bytes, p)) return DifferenceRun{RunStart(bytes, p), p};
  }
  return std::nullopt;
}

}  // namespace editor
