// Replays every saved fuzzer input (seeds and the inputs that once failed)
// through the fuzz targets' own checks; a failing check aborts the program.
#define DV_FUZZ_REPLAY
#include "tests/shell/FuzzCommandLine.cpp"
#include "tests/shell/FuzzFileNameCodec.cpp"
#include "tests/shell/FuzzForwardedMessage.cpp"
#include "tests/shell/FuzzOffsetFormat.cpp"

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

TEST(ShellFuzzRegressions, OffsetFormat) { ReplayFolder("offset_format", FuzzOffsetFormatOne); }
TEST(ShellFuzzRegressions, ForwardedMessage) { ReplayFolder("forwarded_message", FuzzForwardedMessageOne); }
TEST(ShellFuzzRegressions, CommandLine) { ReplayFolder("command_line", FuzzCommandLineOne); }
TEST(ShellFuzzRegressions, FileNameCodec) { ReplayFolder("file_name_codec", FuzzFileNameCodecOne); }

}  // namespace
