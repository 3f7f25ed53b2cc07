#pragma once

namespace calc {

// The process-wide generator behind "rnd".
void SeedRandomFromClock();
// Uniform in [0, 1).
double RandomUnit();
// Uniform integer in [0, n); n >= 1.
double RandomBelow(long long n);

}  // namespace calc
