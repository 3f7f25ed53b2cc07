// Replays every saved fuzzer input (crashes found and seeds) through the
// fuzz targets' own checks; a failing check aborts the test program.
#define DV_FUZZ_REPLAY
#include "tests/calc/FuzzEvaluate.cpp"
#include "tests/calc/FuzzNumberConverter.cpp"

#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

void ReplayFolder(const std::string& folder, int (*target)(const uint8_t*, size_t)) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(FUZZ_INPUT_DIR) + "/" + folder)) {
    const auto bytes = testutil::ReadFile(entry.path());
    SCOPED_TRACE(entry.path().string());
    target(bytes.data(), bytes.size());
    ++count;
  }
  EXPECT_GT(count, 0);
}

TEST(CalcFuzzRegressions, Evaluate) { ReplayFolder("evaluate", FuzzEvaluateOne); }
TEST(CalcFuzzRegressions, NumberConverter) { ReplayFolder("numconv", FuzzNumberConverterOne); }

}  // namespace
