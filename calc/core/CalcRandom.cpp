/*
 * Keeps one process-wide 64-bit Mersenne Twister for random numbers. It is a function-local
 * static, built with its default seed on first use. SeedRandomFromClock reseeds it from the system
 * clock's tick count. RandomUnit and RandomBelow both draw from it.
 */
#include "calc/core/CalcRandom.h"

#include <chrono>
#include <random>

namespace calc {

namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 generator;
  return generator;
}
}  // namespace

void SeedRandomFromClock() {
  Generator().seed(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

double RandomUnit() {
  // 53 random bits scaled down: never reaches 1.
  return static_cast<double>(Generator()() >> 11) * 0x1p-53;
}

double RandomBelow(long long n) {
  // The distribution's bounds are inclusive, hence n - 1 as the upper bound.
  return static_cast<double>(std::uniform_int_distribution<long long>(0, n - 1)(Generator()));
}

}  // namespace calc
