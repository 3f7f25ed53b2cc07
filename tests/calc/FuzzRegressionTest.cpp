// Replays every saved fuzzer input (crashes found and seeds) through the
// fuzz targets' own checks; a failing check aborts the test program.
#define DV_FUZZ_REPLAY
#include "tests/calc/FuzzEvaluate.cpp"
#include "tests/calc/FuzzNumberConverter.cpp"

#include "tests/common/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

void ReplayFolder(const std::string& folder, int (*target)(const uint8_t*, size_t)) {
  testutil::ReplayFuzzInputs(std::string(FUZZ_INPUT_DIR) + "/" + folder, target);
}

TEST(CalcFuzzRegressions, Evaluate) { ReplayFolder("evaluate", FuzzEvaluateOne); }
TEST(CalcFuzzRegressions, NumberConverter) { ReplayFolder("numconv", FuzzNumberConverterOne); }

}  // namespace
