#include <gtest/gtest.h>

#include <filesystem>

#include "tests/txdview/FuzzTarget.h"
#include "tests/txdview/TxdFixtures.h"
#include "tests/common/TempDir.h"

// Every input the fuzzer ever crashed on stays here and must now run clean.
TEST(FuzzRegression, EverySavedInputRunsClean) {
  size_t count = 0;
  for (const auto& file : std::filesystem::directory_iterator(FUZZ_REGRESSION_DIR)) {
    if (!file.is_regular_file() || file.path().filename() == "README") continue;
    const auto bytes = testutil::ReadFile(file.path());
    SCOPED_TRACE(file.path().filename().string());
    txdtest::ExerciseDictionary(bytes.data(), bytes.size());
    ++count;
  }
  const auto sample = txdview::sample::BuildSampleDictionary();
  txdtest::ExerciseDictionary(sample.data(), sample.size());
  RecordProperty("inputs", static_cast<int>(count));
}
