// CRC-32 by folding 16-byte blocks with carry-less multiplication: four
// independent 128-bit lanes run 64 bytes ahead of each other, so the
// multiplier's latency is hidden and the loop runs at memory speed.
#include "sysdata/core/CRC.h"
#include "sysdata/core/Crc32Detail.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

namespace sysdata::crc32_detail {

namespace {

// x^n mod P for the reflected polynomial, pre-shifted for PCLMULQDQ:
// the low qword multiplies the earlier (higher-degree) half of a lane.
// 512-bit distance (four lanes) and 128-bit distance (one lane).
constexpr uint64_t kFold512Lo = 0x154442bd4ull;
constexpr uint64_t kFold512Hi = 0x1c6e41596ull;
constexpr uint64_t kFold128Lo = 0x1751997d0ull;
constexpr uint64_t kFold128Hi = 0x0ccaa009eull;

__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i lane, __m128i k, __m128i next) {
  const __m128i lo = _mm_clmulepi64_si128(lane, k, 0x00);
  const __m128i hi = _mm_clmulepi64_si128(lane, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

}  // namespace

bool ClmulAvailable() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  return (ecx & bit_PCLMUL) && (ecx & bit_SSE4_1);
}

__attribute__((target("pclmul,sse4.1"))) uint32_t FoldClmul(uint32_t value, const uint8_t* p, size_t count) {
  // The running value enters as an exclusive-or over the first four bytes.
  __m128i x0 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(value)));
  __m128i x1 = Load(p + 16);
  __m128i x2 = Load(p + 32);
  __m128i x3 = Load(p + 48);
  p += 64;
  count -= 64;

  const __m128i k512 = _mm_set_epi64x(static_cast<long long>(kFold512Hi), static_cast<long long>(kFold512Lo));
  while (count >= 64) {
    x0 = Fold(x0, k512, Load(p));
    x1 = Fold(x1, k512, Load(p + 16));
    x2 = Fold(x2, k512, Load(p + 32));
    x3 = Fold(x3, k512, Load(p + 48));
    p += 64;
    count -= 64;
  }

  const __m128i k128 = _mm_set_epi64x(static_cast<long long>(kFold128Hi), static_cast<long long>(kFold128Lo));
  __m128i x = Fold(x0, k128, x1);
  x = Fold(x, k128, x2);
  x = Fold(x, k128, x3);
  while (count >= 16) {
    x = Fold(x, k128, Load(p));
    p += 16;
    count -= 16;
  }

  // The folded lane has the same remainder as everything consumed so far;
  // a zero-started table pass over its 16 bytes yields the running value.
  alignas(16) uint8_t rest[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(rest), x);
  return Crc32AddPortable(0, rest, sizeof rest);
}

}  // namespace sysdata::crc32_detail

#else

namespace sysdata::crc32_detail {
bool ClmulAvailable() { return false; }
uint32_t FoldClmul(uint32_t value, const uint8_t*, size_t) { return value; }
}  // namespace sysdata::crc32_detail

#endif
