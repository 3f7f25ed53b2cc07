// Replays the saved inputs of the SMBIOS fuzzer (its seeds and every input
// it ever failed on) through the fuzz target's own checks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "tests/common/TempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(SmbiosFuzzRegression, EverySavedInputRunsClean) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SMBIOS_FUZZ_INPUT_DIR)) {
    if (!entry.is_regular_file()) continue;
    const auto bytes = testutil::ReadFile(entry.path());
    SCOPED_TRACE(entry.path().filename().string());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    ++count;
  }
  EXPECT_GT(count, 0);
}
