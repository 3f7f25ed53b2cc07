// Replays the saved inputs of the PE version fuzzer (its seeds and every input
// it ever failed on) through the fuzz target's own checks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "tests/common/FuzzReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(PeVersionFuzzRegression, EverySavedInputRunsClean) { testutil::ReplayFuzzInputs(PE_FUZZ_INPUT_DIR, LLVMFuzzerTestOneInput); }
