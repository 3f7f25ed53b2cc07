// Replays every saved input of the clipboard fuzz target (seeds and inputs
// that once failed) through the target's own checks.
#define DV_FUZZ_REPLAY
#include "tests/engine/core/FuzzClipboardData.cpp"

#include "tests/common/FuzzReplay.h"

#include <gtest/gtest.h>

TEST(ClipboardFuzzRegressions, DataToBytes) {
  testutil::ReplayFuzzInputs(FUZZ_INPUT_DIR "/clipboard", FuzzClipboardDataOne);
}
