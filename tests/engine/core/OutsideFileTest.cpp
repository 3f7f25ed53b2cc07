/*
 * Tests ReadOutsideFile, which reads a whole regular file into bytes. Links are followed, and
 * other kinds of file are refused with an EFOpenError that names what they are. A file above the
 * size limit is read only if the LargeFileDecision callback agrees. A no from the callback yields
 * std::nullopt, a null callback yields an error, and a file too large for a MemoryStream is
 * refused before anything is asked.
 */
#include "engine/core/OutsideFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/EngineErrors.h"
#include "engine/core/MemoryStream.h"
#include "tests/common/ErrorText.h"
#include "tests/common/StuckFifo.h"
#include "tests/common/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Fails the test if called, for reads that must never reach the question.
const engine::LargeFileDecision kNeverAsked = [](const std::string&, int64_t) -> bool {
  ADD_FAILURE() << "asked";
  return false;
};

TEST(OutsideFile, ReadsARegularFileWholeAlsoThroughALink) {
  testutil::TempDir dir;
  testutil::WriteFile(dir / "a.bin", Bytes{0, 1, 2, 0xFF});
  std::filesystem::create_symlink(dir / "a.bin", dir / "link");
  EXPECT_EQ(engine::ReadOutsideFile((dir / "a.bin").string(), kNeverAsked), (Bytes{0, 1, 2, 0xFF}));
  EXPECT_EQ(engine::ReadOutsideFile((dir / "link").string(), kNeverAsked), (Bytes{0, 1, 2, 0xFF}));
  testutil::WriteFile(dir / "empty", Bytes{});
  EXPECT_EQ(engine::ReadOutsideFile((dir / "empty").string(), kNeverAsked), Bytes{});
}

// Nothing but a regular file is read, and none of them makes the caller wait.
TEST(OutsideFile, OtherKindsAreRefusedWithWhatTheyAre) {
  testutil::TempDir dir;
  // StuckFifo records whether anything waited on it, so the last check sees that refusing the FIFO
  // made nobody wait.
  testutil::StuckFifo fifo(dir / "fifo");
  // A link to /dev/null is followed and refused as the device it names.
  std::filesystem::create_symlink("/dev/null", dir / "to-null");
  struct Case {
    std::string name;
    std::string reason;
  };
  const Case cases[] = {
      {.name = fifo.string(), .reason = "(It is a FIFO, not a regular file.)"},
      {.name = dir.path().string(), .reason = "(It is a folder, not a regular file.)"},
      {.name = "/dev/zero", .reason = "(It is a character device, not a regular file.)"},
      {.name = (dir / "to-null").string(), .reason = "(It is a character device, not a regular file.)"},
      {.name = (dir / "missing").string(), .reason = "(No such file or directory.)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testutil::ErrorOf<engine::EFOpenError>([&] { engine::ReadOutsideFile(c.name, kNeverAsked); }),
              "Cannot open " + c.name + ".\n" + c.reason);
  }
  EXPECT_FALSE(fifo.WasWaitedOn());
}

TEST(OutsideFile, AboveTheLimitTheDecisionIsAsked) {
  testutil::TempDir dir;
  const std::string name = (dir / "big.bin").string();
  testutil::WriteFile(name, Bytes{1, 2, 3, 4, 5});
  EXPECT_EQ(engine::ReadOutsideFile(name, kNeverAsked, 5), (Bytes{1, 2, 3, 4, 5})) << "up to the limit: no question";

  std::vector<std::pair<std::string, int64_t>> asked;
  bool answer = false;
  const engine::LargeFileDecision decide = [&](const std::string& n, int64_t size) {
    asked.emplace_back(n, size);
    return answer;
  };
  // At limit 4 the 5-byte file asks with its name and size. A no gives std::nullopt and a yes
  // gives the bytes, so both calls are recorded.
  EXPECT_EQ(engine::ReadOutsideFile(name, decide, 4), std::nullopt);
  answer = true;
  EXPECT_EQ(engine::ReadOutsideFile(name, decide, 4), (Bytes{1, 2, 3, 4, 5}));
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, int64_t>>{{name, 5}, {name, 5}}));
  // With no callback there is nobody to ask, so the read fails and the message gives both sizes.
  EXPECT_EQ(testutil::ErrorOf<engine::EFOpenError>([&] { engine::ReadOutsideFile(name, nullptr, 4); }),
            "Cannot open " + name + ".\n(It is 5 bytes long, more than the 4 bytes read without asking.)");
}

TEST(OutsideFile, LargerThanADocumentIsRefusedWithoutAsking) {
  testutil::TempDir dir;
  const std::string name = (dir / "sparse.bin").string();
  testutil::WriteFile(name, Bytes{});
  // A sparse file one byte past MemoryStream::kMaxSize takes little disk space, yet it is refused
  // by its size alone, without the callback.
  ASSERT_EQ(::truncate(name.c_str(), engine::MemoryStream::kMaxSize + 1), 0);
  EXPECT_EQ(testutil::ErrorOf<engine::EFOpenError>([&] { engine::ReadOutsideFile(name, kNeverAsked); }),
            "Cannot open " + name + ".\n(" + engine::TooLargeText(engine::MemoryStream::kMaxSize + 1) + ".)");
}

}  // namespace
