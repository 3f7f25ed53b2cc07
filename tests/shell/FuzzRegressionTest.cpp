// Replays every saved fuzzer input (seeds and the inputs that once failed)
// through the fuzz targets' own checks; a failing check aborts the program.
#define DV_FUZZ_REPLAY
#include "tests/shell/FuzzCommandLine.cpp"
#include "tests/shell/FuzzFileNameCodec.cpp"
#include "tests/shell/FuzzForwardedMessage.cpp"
#include "tests/shell/FuzzOffsetFormat.cpp"

#include "tests/common/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

void ReplayFolder(const std::string& folder, int (*target)(const uint8_t*, size_t)) {
  testutil::ReplayFuzzInputs(std::string(FUZZ_INPUT_DIR) + "/" + folder, target);
}

TEST(ShellFuzzRegressions, OffsetFormat) { ReplayFolder("offset_format", FuzzOffsetFormatOne); }
TEST(ShellFuzzRegressions, ForwardedMessage) { ReplayFolder("forwarded_message", FuzzForwardedMessageOne); }
TEST(ShellFuzzRegressions, CommandLine) { ReplayFolder("command_line", FuzzCommandLineOne); }
TEST(ShellFuzzRegressions, FileNameCodec) { ReplayFolder("file_name_codec", FuzzFileNameCodecOne); }

}  // namespace
