#include "editor/core/DifferenceScan.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <future>
#include <vector>

#include <emmintrin.h>

namespace editor {

namespace {

// Both documents' bytes of one stretch, side by side.
constexpr int64_t kBlock = int64_t{1} << 16;
// Ranges from this size on are counted on two threads.
constexpr int64_t kParallelCount = int64_t{16} << 20;

class BlockPair {
 public:
  explicit BlockPair(const ComparedBytes& bytes) : bytes_(bytes) {}

  // Reads [from, from + count) of both; count <= kBlock.
  void Load(int64_t from, int64_t count) {
    a_.resize(static_cast<size_t>(count));
    b_.resize(static_cast<size_t>(count));
    bytes_.a->Read(from, a_);
    bytes_.b->Read(from, b_);
  }
  const uint8_t* A() const { return a_.data(); }
  const uint8_t* B() const { return b_.data(); }

 private:
  const ComparedBytes& bytes_;
  std::vector<uint8_t> a_;
  std::vector<uint8_t> b_;
};

int64_t CountIn(const uint8_t* a, const uint8_t* b, int64_t n) {
  int64_t count = 0;
  int64_t p = 0;
  // Sixteen bytes a step: the equal ones of a step are a bit mask, its zero bits the differences.
  for (; p + 16 <= n; p += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + p));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + p));
    count += 16 - std::popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))));
  }
  for (; p < n; ++p) count += a[p] != b[p] ? 1 : 0;
  return count;
}

// The first position in [from, to) where the documents differ (differ = true)
// or agree (differ = false), or to.
int64_t FirstWhere(const ComparedBytes& bytes, int64_t from, int64_t to, bool differ) {
  BlockPair pair(bytes);
  for (int64_t p = from; p < to;) {
    const int64_t n = std::min(kBlock, to - p);
    pair.Load(p, n);
    // Whole equal blocks are skipped at memcmp's speed.
    if (differ && std::memcmp(pair.A(), pair.B(), static_cast<size_t>(n)) == 0) {
      p += n;
      continue;
    }
    for (int64_t k = 0; k < n; ++k) {
      if ((pair.A()[k] != pair.B()[k]) == differ) return p + k;
    }
    p += n;
  }
  return to;
}

// The last position in [from, to) where the documents differ (or agree), or -1.
int64_t LastWhere(const ComparedBytes& bytes, int64_t from, int64_t to, bool differ) {
  BlockPair pair(bytes);
  for (int64_t end = to; end > from;) {
    const int64_t n = std::min(kBlock, end - from);
    const int64_t p = end - n;
    pair.Load(p, n);
    for (int64_t k = n - 1; k >= 0; --k) {
      if ((pair.A()[k] != pair.B()[k]) == differ) return p + k;
    }
    end = p;
  }
  return -1;
}

// Counts block by block, each side's bytes compared where its walk hands
// them out: blocks small enough to stay in the processor's cache between the
// read and the compare.
int64_t CountSerially(const ComparedBytes& bytes, int64_t from, int64_t to) {
  int64_t count = 0;
  for (int64_t p = from; p < to; p += kBlock) {
    const int64_t end = std::min(to, p + kBlock);
    int64_t at = p;
    bytes.a->ForEachChunk(p, end, [&](const uint8_t* a, size_t size) {
      const int64_t chunkStart = at;
      bytes.b->ForEachChunk(chunkStart, chunkStart + static_cast<int64_t>(size), [&](const uint8_t* b, size_t n) {
        count += CountIn(a + (at - chunkStart), b, static_cast<int64_t>(n));
        at += static_cast<int64_t>(n);
        return true;
      });
      return true;
    });
  }
  return count;
}

bool Differs(const ComparedBytes& bytes, int64_t p) { return bytes.a->ByteAt(p) != bytes.b->ByteAt(p); }

// The last byte of the run of differences that holds start.
int64_t RunEnd(const ComparedBytes& bytes, int64_t start) {
  return FirstWhere(bytes, start, bytes.Common(), false) - 1;
}

// The first byte of the run of differences that holds inside.
int64_t RunStart(const ComparedBytes& bytes, int64_t inside) { return LastWhere(bytes, 0, inside, false) + 1; }

}  // namespace

int64_t CountDifferences(const ComparedBytes& bytes, int64_t from, int64_t to) {
  from = std::max<int64_t>(0, from);
  to = std::min(to, bytes.Common());
  if (to - from < kParallelCount) return CountSerially(bytes, from, to);
  // Two halves at once: the reads of each side are copies out of the page
  // cache, and a second core doubles how many go on.
  const int64_t middle = from + (to - from) / 2;
  auto first = std::async(std::launch::async, [&] { return CountSerially(bytes, from, middle); });
  const int64_t second = CountSerially(bytes, middle, to);
  return first.get() + second;
}

std::optional<DifferenceRun> NextDifference(const ComparedBytes& bytes, int64_t position) {
  const int64_t common = bytes.Common();
  int64_t from = std::max<int64_t>(0, position + 1);
  // Standing inside a run, the next one starts after its end.
  if (position >= 0 && position < common && Differs(bytes, position)) from = RunEnd(bytes, position) + 1;
  const int64_t start = FirstWhere(bytes, std::min(from, common), common, true);
  if (start >= common) return std::nullopt;
  return DifferenceRun{start, RunEnd(bytes, start)};
}

std::optional<DifferenceRun> PreviousDifference(const ComparedBytes& bytes, int64_t position) {
  const int64_t common = bytes.Common();
  int64_t p = std::min(position, common);
  if (p > 0 && p < common && Differs(bytes, p)) p = RunStart(bytes, p);
  // Back to the nearest differing byte before p, then to the start of its run.
  const int64_t last = LastWhere(bytes, 0, std::max<int64_t>(p, 0), true);
  if (last < 0) return std::nullopt;
  return DifferenceRun{RunStart(bytes, last), last};
}

}  // namespace editor
