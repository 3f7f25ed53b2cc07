#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/common/TempDir.h"

namespace testutil {

// Runs every saved input of a fuzz target (its seeds and the inputs that
// once failed) through the target's own checks; a failing check aborts.
inline void ReplayFuzzInputs(const std::string& folder, int (*target)(const uint8_t*, size_t)) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const auto bytes = ReadFile(entry.path());
    SCOPED_TRACE(entry.path().string());
    target(bytes.data(), bytes.size());
    ++count;
  }
  EXPECT_GT(count, 0) << "no saved inputs in " << folder;
}

}  // namespace testutil
