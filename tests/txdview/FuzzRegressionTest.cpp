#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/txdview/FuzzTarget.h"
#include "tests/txdview/TxdFixtures.h"
#include "tests/common/TempDir.h"

namespace {

// Runs every file of folder through target; a broken rule aborts the test
// program, naming the input in the trace.
size_t ReplayFolder(const std::filesystem::path& folder, void (*target)(const uint8_t*, size_t)) {
  size_t count = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (!file.is_regular_file() || file.path().filename() == "README") continue;
    const auto bytes = testutil::ReadFile(file.path());
    SCOPED_TRACE(file.path().string());
    target(bytes.data(), bytes.size());
    ++count;
  }
  return count;
}

}  // namespace

// Every input the fuzzer ever crashed on stays here and must now run clean.
TEST(FuzzRegression, EverySavedInputRunsClean) {
  const size_t count = ReplayFolder(FUZZ_REGRESSION_DIR, txdtest::ExerciseDictionary);
  const auto sample = txdview::sample::BuildSampleDictionary();
  txdtest::ExerciseDictionary(sample.data(), sample.size());
  RecordProperty("inputs", static_cast<int>(count));
}

// The seeds of the other fuzzers, and what they found.
TEST(FuzzRegression, SeedsOfEveryTargetRunClean) {
  struct Target { std::string folder; void (*run)(const uint8_t*, size_t); };
  const Target targets[] = {
      {.folder = "command_line", .run = txdtest::ExerciseCommandLine},
      {.folder = "file_name", .run = txdtest::ExerciseFileNames},
      {.folder = "image_writers", .run = txdtest::ExerciseImageWriters},
      {.folder = "pc_texture", .run = txdtest::ExercisePcTexture},
  };
  for (const Target& t : targets) {
    EXPECT_GT(ReplayFolder(std::filesystem::path(FUZZ_SEED_DIR) / t.folder, t.run), 0u) << t.folder;
  }
}
