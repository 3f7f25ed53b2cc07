#include "engine/core/PatternSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/ByteWindows.h"
#include "engine/core/EngineErrors.h"

namespace engine {

namespace {

// A checked pattern position may stand for at most this many data bytes
// (a letter and its capital, or a few more under a translation).
constexpr int kMaxVariants = 4;
// Starts looked at together by the vector filter.
constexpr int64_t kBlock = 64;
// Find Previous looks for the last match in stretches of this many starts,
// going back from the caret.
constexpr int64_t kBackwardStretch = int64_t{64} << 10;

// How a pattern is searched. Two of its positions (two, or one for a
// one-byte pattern) filter 64 starts at a time with vector compares against
// the data bytes that can match there; the starts that pass are compared in
// full. When the filter lets too much through (data made of the very bytes
// checked) or the positions match too many data bytes, a Knuth-Morris-Pratt
// scan over the table-mapped bytes takes over, whose time does not depend on
// the pattern.
struct Plan {
  const uint8_t* pattern = nullptr;
  int64_t length = 0;
  const uint8_t* table = nullptr;
  bool identity = false;
  bool impossible = false;  // some pattern byte is no data byte's image
  bool filtered = false;
  int64_t offset1 = 0;
  int64_t offset2 = 0;
  int variants = 1;
  std::array<uint8_t, kMaxVariants> set1{};
  std::array<uint8_t, kMaxVariants> set2{};
  std::vector<int64_t> failure;  // longest proper border of each pattern prefix
};

// The data bytes that map to value, repeated to fill the set.
int FillSet(const uint8_t* table, uint8_t value, std::array<uint8_t, kMaxVariants>& set) {
  int n = 0;
  for (int b = 0; b < 256; ++b) {
    if (table[b] == value) set[n++] = static_cast<uint8_t>(b);
  }
  for (int k = n; k < kMaxVariants; ++k) set[k] = set[0];
  return n;
}

Plan MakePlan(const SearchPattern& pattern) {
  Plan plan;
  plan.pattern = pattern.bytes.data();
  plan.length = static_cast<int64_t>(pattern.bytes.size());
  plan.table = pattern.table.data();
  plan.identity = pattern.table == IdentityTable();
  const int64_t m = plan.length;

  std::array<int, 256> images{};
  for (int b = 0; b < 256; ++b) ++images[plan.table[b]];
  for (int64_t j = 0; j < m; ++j) {
    if (images[plan.pattern[j]] == 0) {
      plan.impossible = true;
      return plan;
    }
  }

  // Prefer positions few data bytes match, and not the bytes binary data
  // is full of; one from each half, as far apart as possible.
  const auto score = [&](int64_t j) {
    const uint8_t b = plan.pattern[j];
    return images[b] * 4 + (b == 0x00 ? 3 : (b == 0xFF || b == 0x20) ? 2 : 0);
  };
  const auto usable = [&](int64_t j) { return images[plan.pattern[j]] <= kMaxVariants; };
  const int64_t half = m / 2;
  int64_t best1 = -1;
  int64_t best2 = -1;
  for (int64_t j = 0; j < half; ++j) {
    if (usable(j) && (best1 < 0 || score(j) < score(best1))) best1 = j;
  }
  for (int64_t j = half; j < m; ++j) {
    if (usable(j) && (best2 < 0 || score(j) <= score(best2))) best2 = j;
  }
  if (best1 >= 0 || best2 >= 0) {
    plan.filtered = true;
    plan.offset1 = best1 >= 0 ? best1 : best2;
    plan.offset2 = best2 >= 0 ? best2 : best1;
    const int n1 = FillSet(plan.table, plan.pattern[plan.offset1], plan.set1);
    const int n2 = FillSet(plan.table, plan.pattern[plan.offset2], plan.set2);
    plan.variants = std::max(n1, n2);
  }

  plan.failure.assign(static_cast<size_t>(m), 0);
  for (int64_t i = 1, k = 0; i < m; ++i) {
    while (k > 0 && plan.pattern[i] != plan.pattern[k]) k = plan.failure[k - 1];
    if (plan.pattern[i] == plan.pattern[k]) ++k;
    plan.failure[i] = k;
  }
  return plan;
}

// How many leading pattern bytes match at `at`: the length on a full match.
// Costs about as much as the bytes it compares.
int64_t MatchedLength(const Plan& plan, const uint8_t* at) {
  int64_t k = 0;
  if (plan.identity) {
    for (; k + 8 <= plan.length; k += 8) {
      uint64_t a;
      uint64_t b;
      std::memcpy(&a, at + k, 8);
      std::memcpy(&b, plan.pattern + k, 8);
      if (a != b) break;
    }
    while (k < plan.length && at[k] == plan.pattern[k]) ++k;
    return k;
  }
  while (k < plan.length && plan.table[at[k]] == plan.pattern[k]) ++k;
  return k;
}

// The first start in [lo, hi] by Knuth-Morris-Pratt over the mapped bytes.
int64_t KmpFirst(const Plan& plan, const uint8_t* data, int64_t lo, int64_t hi) {
  const int64_t end = hi + plan.length;
  int64_t k = 0;
  for (int64_t t = lo; t < end; ++t) {
    const uint8_t x = plan.table[data[t]];
    while (k > 0 && plan.pattern[k] != x) k = plan.failure[k - 1];
    if (plan.pattern[k] == x && ++k == plan.length) return t - plan.length + 1;
  }
  return -1;
}

// Bit i set: start s + i passes the filter, for the n (< 64 at the end)
// starts from s.
uint64_t ScalarMask(const Plan& plan, const uint8_t* s, int64_t n) {
  const uint8_t* p1 = s + plan.offset1;
  const uint8_t* p2 = s + plan.offset2;
  const uint8_t want1 = plan.pattern[plan.offset1];
  const uint8_t want2 = plan.pattern[plan.offset2];
  uint64_t mask = 0;
  for (int64_t i = 0; i < n; ++i) {
    if (plan.table[p1[i]] == want1 && plan.table[p2[i]] == want2) mask |= uint64_t{1} << i;
  }
  return mask;
}

#if defined(__SSE2__)
struct Filter {
  __m128i v1[kMaxVariants];
  __m128i v2[kMaxVariants];
};

template <int K>
inline __m128i AnyOf(const __m128i (&v)[kMaxVariants], __m128i x) {
  __m128i eq = _mm_cmpeq_epi8(x, v[0]);
  for (int k = 1; k < K; ++k) eq = _mm_or_si128(eq, _mm_cmpeq_epi8(x, v[k]));
  return eq;
}

// The mask of ScalarMask for 64 starts, 16 at a time.
template <int K>
inline uint64_t BlockMask(const Plan& plan, const Filter& f, const uint8_t* s) {
  const uint8_t* p1 = s + plan.offset1;
  const uint8_t* p2 = s + plan.offset2;
  __m128i hit[4];
  for (int q = 0; q < 4; ++q) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + 16 * q));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p2 + 16 * q));
    hit[q] = _mm_and_si128(AnyOf<K>(f.v1, a), AnyOf<K>(f.v2, b));
  }
  const __m128i any = _mm_or_si128(_mm_or_si128(hit[0], hit[1]), _mm_or_si128(hit[2], hit[3]));
  if (_mm_movemask_epi8(any) == 0) return 0;
  uint64_t mask = 0;
  for (int q = 0; q < 4; ++q) mask |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(hit[q]))} << (16 * q);
  return mask;
}
#endif

// The first start in [lo, hi] (hi + length <= size) through the filter.
template <int K>
int64_t FilteredFirst(const Plan& plan, const uint8_t* data, int64_t lo, int64_t hi) {
#if defined(__SSE2__)
  Filter f;
  for (int k = 0; k < kMaxVariants; ++k) {
    f.v1[k] = _mm_set1_epi8(static_cast<char>(plan.set1[k]));
    f.v2[k] = _mm_set1_epi8(static_cast<char>(plan.set2[k]));
  }
#endif
  // Comparing passed starts may cost a few times the bytes filtered; past
  // that the data defeats the filter and the linear scan is cheaper.
  int64_t work = 0;
  for (int64_t s = lo; s <= hi;) {
    const int64_t n = std::min(kBlock, hi - s + 1);
#if defined(__SSE2__)
    uint64_t mask = n == kBlock ? BlockMask<K>(plan, f, data + s) : ScalarMask(plan, data + s, n);
#else
    uint64_t mask = ScalarMask(plan, data + s, n);
#endif
    while (mask != 0) {
      const int bit = __builtin_ctzll(mask);
      const int64_t matched = MatchedLength(plan, data + s + bit);
      if (matched == plan.length) return s + bit;
      work += matched + 1;
      mask &= mask - 1;
    }
    s += n;
    if (work > 4 * (s - lo) + 65536) return s <= hi ? KmpFirst(plan, data, s, hi) : -1;
  }
  return -1;
}

// The first start in [lo, hi] of a match; hi + length must not exceed the data.
int64_t FirstIn(const Plan& plan, const uint8_t* data, int64_t lo, int64_t hi) {
  if (!plan.filtered) return KmpFirst(plan, data, lo, hi);
  switch (plan.variants) {
    case 1: return FilteredFirst<1>(plan, data, lo, hi);
    case 2: return FilteredFirst<2>(plan, data, lo, hi);
    case 3: return FilteredFirst<3>(plan, data, lo, hi);
    default: return FilteredFirst<4>(plan, data, lo, hi);
  }
}

// Reports progress over `total` units of work, at 0 and then once per step.
class Meter {
 public:
  Meter(const ProgressEvent& onProgress, const std::string& name, int64_t total)
      : onProgress_(onProgress),
        name_(name),
        total_(std::max<int64_t>(total, 1)),
        step_(std::max((total_ + 499) / 500, PatternSearch::kFindProgressChunk)) {}

  // Reports when done reached the next step; false when the user cancelled.
  bool Reach(int64_t done) {
    if (!onProgress_ || done < next_) return true;
    next_ = (done / step_ + 1) * step_;
    bool cancel = false;
    const int percent = static_cast<int>(std::lround(static_cast<double>(done) * 100.0 / static_cast<double>(total_)));
    onProgress_(ProgressKind::Find, name_, std::min(percent, 100), cancel);
    return !cancel;
  }

  // Work that can be done before the next report is due.
  int64_t Room(int64_t done) const {
    return onProgress_ ? next_ - done : std::numeric_limits<int64_t>::max();
  }

 private:
  const ProgressEvent& onProgress_;
  const std::string& name_;
  int64_t total_;
  int64_t step_;
  int64_t next_ = 0;
};

const ProgressEvent kNoProgress;

// Scans the starts [from, hiStart] in order, the meter counting from begin.
// The document is walked once, in windows that hold every match they report
// whole; onMatch gets each match found and returns where the scan goes on
// (-1: stop). Raises EOperationCancelled when the user cancels.
void ScanForward(const Plan& plan, const DocumentBytes& bytes, int64_t from, int64_t hiStart, int64_t begin,
                 Meter& meter, const std::function<int64_t(int64_t start)>& onMatch) {
  int64_t s = from;
  ForEachWindow(bytes, from, hiStart + plan.length, plan.length - 1, [&](const ByteWindow& w) {
    const int64_t lastFit = w.position + static_cast<int64_t>(w.size) - plan.length;
    const int64_t hi = std::min({w.endStart - 1, hiStart, lastFit});
    s = std::max(s, w.firstStart);
    while (s <= hi) {
      if (!meter.Reach(s - begin)) throw EOperationCancelled();
      const int64_t room = meter.Room(s - begin);
      const int64_t end = room > hi - s ? hi : s + room - 1;
      const int64_t local = FirstIn(plan, w.data, s - w.position, end - w.position);
      if (local < 0) {
        s = end + 1;
        continue;
      }
      s = onMatch(local + w.position);
      if (s < 0) return false;
    }
    return s <= hiStart;
  });
}

}  // namespace

PatternSearch::PatternSearch(const DocumentBytes& bytes) : bytes_(bytes), size_(bytes.Size()) {}

void PatternSearch::SetProgress(ProgressEvent onProgress, std::string name) {
  onProgress_ = std::move(onProgress);
  name_ = std::move(name);
}

SearchResult PatternSearch::Find(const SearchPattern& pattern, int64_t last, int64_t first) const {
  const auto m = static_cast<int64_t>(pattern.bytes.size());
  first = std::max<int64_t>(first, 0);
  if (last >= size_) last = size_ - 1;
  if (m == 0 || m > last + 1 - first) return {};
  const Plan plan = MakePlan(pattern);
  if (plan.impossible) return {};
  const int64_t hiStart = last - m + 1;
  Meter meter(onProgress_, name_, hiStart - first + 1);
  int64_t found = -1;
  ScanForward(plan, bytes_, first, hiStart, first, meter, [&](int64_t start) {
    found = start;
    return int64_t{-1};
  });
  return {.position = found};
}

SearchResult PatternSearch::FindBackward(const SearchPattern& pattern, int64_t first, int64_t lastStart) const {
  const auto m = static_cast<int64_t>(pattern.bytes.size());
  first = std::max<int64_t>(first, 0);
  lastStart = std::min(lastStart, size_ - m);
  if (m == 0 || lastStart < first) return {};
  const Plan plan = MakePlan(pattern);
  if (plan.impossible) return {};
  Meter meter(onProgress_, name_, lastStart - first + 1);
  for (int64_t hi = lastStart; hi >= first;) {
    if (!meter.Reach(lastStart - hi)) throw EOperationCancelled();
    const int64_t lo = std::max(first, hi - kBackwardStretch + 1);
    int64_t best = -1;
    Meter unmetered(kNoProgress, name_, hi - lo + 1);
    ScanForward(plan, bytes_, lo, hi, lo, unmetered, [&](int64_t start) {
      best = start;
      return start + 1;
    });
    if (best >= 0) return {.position = best};
    hi = lo - 1;
  }
  return {};
}

void PatternSearch::ForEachMatch(const SearchPattern& pattern, int64_t first, int64_t last,
                                 const std::function<void(int64_t position)>& onMatch) const {
  const auto m = static_cast<int64_t>(pattern.bytes.size());
  first = std::max<int64_t>(first, 0);
  if (last >= size_) last = size_ - 1;
  if (m == 0 || m > last + 1 - first) return;
  const Plan plan = MakePlan(pattern);
  if (plan.impossible) return;
  const int64_t hiStart = last - m + 1;
  Meter meter(onProgress_, name_, hiStart - first + 1);
  ScanForward(plan, bytes_, first, hiStart, first, meter, [&](int64_t start) {
    onMatch(start);
    return start + m;
  });
}

FindAllResult PatternSearch::FindAll(const SearchPattern& pattern, int64_t first, int64_t last) const {
  FindAllResult result;
  ForEachMatch(pattern, first, last, [&](int64_t p) { result.positions.push_back(p); });
  return result;
}

}  // namespace engine
