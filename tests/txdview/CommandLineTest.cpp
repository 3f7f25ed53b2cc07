#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include "tests/txdview/TxdFixtures.h"
#include "tests/common/TempDir.h"
#include "txdview/core/CommandLine.h"

using namespace txdview;
using txdtest::Flat;
namespace fs = std::filesystem;

namespace {

struct CliRun {
  int code = -1;
  std::string out, err;
};

CliRun Texpeek(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CliRun r;
  r.code = RunCommandLine(args, out, err).value_or(-1);
  r.out = out.str();
  r.err = err.str();
  return r;
}

struct CliFixture {
  CliFixture() {
    testutil::WriteFile(Dict("gta.v1.txd"), sample::BuildDictionary({Flat("a", "am"), Flat("b", "")}));
  }
  std::string Dict(const std::string& name) const { return (temp.path() / name).string(); }
  testutil::TempDir temp;
};

}  // namespace

TEST(CommandLine, ListPrintsTheListLines) {
  CliFixture f;
  const CliRun r = Texpeek({"--list", f.Dict("gta.v1.txd")});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "1. a / am  |  16 x 8 (8bit)\n2. b  |  16 x 8 (8bit)\n");
  EXPECT_EQ(r.err, "");
}

TEST(CommandLine, ExtractWritesEveryTextureAndPrintsTheSummary) {
  CliFixture f;
  const std::string out = (f.temp.path() / "new" / "deep").string();
  const CliRun r = Texpeek({"--extract", out, "--format", "tga", "--subdir", f.Dict("gta.v1.txd")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 36), "2 of 2 texture(s) exported within 0.");
  EXPECT_NE(r.out.find(" seconds to " + out + "/gta/.\n"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(out + "/gta/a.tga"));
  EXPECT_TRUE(fs::exists(out + "/gta/b.tga"));
}

TEST(CommandLine, ExtractOptionsSwitchDefaultsOff) {
  CliFixture f;
  const std::string out = (f.temp.path() / "o").string();
  ASSERT_EQ(Texpeek({"--extract", out, f.Dict("gta.v1.txd")}).code, 0);
  EXPECT_TRUE(fs::exists(out + "/am.bmp"));
  EXPECT_TRUE(fs::exists(out + "/b_alpha.bmp"));

  const std::string plain = (f.temp.path() / "p").string();
  ASSERT_EQ(Texpeek({"--extract", plain, "--no-alphas", "--format", "jpg", f.Dict("gta.v1.txd")}).code, 0);
  EXPECT_EQ(fs::exists(plain + "/a.jpg") + fs::exists(plain + "/am.jpg"), 1);

  testutil::WriteFile(out + "/a.bmp", std::string("keep"));
  const CliRun r = Texpeek({"--extract", out, "--no-overwrite", f.Dict("gta.v1.txd")});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(testutil::ReadFile(out + "/a.bmp").size(), 4u);
  EXPECT_NE(r.err.find("skipped, " + out + "/a.bmp already exists"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.substr(0, 6), "0 of 2");  // b's files exist from the first run too
}

TEST(CommandLine, FailuresExitNonZeroWithAMessage) {
  CliFixture f;
  testutil::WriteFile(f.Dict("deep.txd"), sample::BuildDictionary({Flat("ok", ""), txdtest::Raw("d", "", 4, 4, 32, {}, {})}));
  testutil::WriteFile(f.Dict("blocker"), std::string("a file where a folder should go"));
  auto broken = sample::BuildDictionary({Flat("a", "")});
  broken.resize(broken.size() - 10);
  testutil::WriteFile(f.Dict("broken.txd"), broken);

  struct Case { std::vector<std::string> args; int code; std::string message; };
  const Case cases[] = {
      {.args = {"--list", f.Dict("missing.txd")}, .code = 1, .message = "Cannot open file"},
      {.args = {"--list", f.Dict("broken.txd")}, .code = 1, .message = "Can't jump to position"},
      {.args = {"--extract", f.Dict("o"), f.Dict("deep.txd")},
       .code = 1,
       .message = "Unknown palette size detected!!! (32)"},
      {.args = {"--extract", f.Dict("blocker") + "/sub", f.Dict("gta.v1.txd")},
       .code = 1,
       .message = "Directory cannot be created!"},
      {.args = {"--extract", "  ", f.Dict("gta.v1.txd")}, .code = 2, .message = "destination folder is empty"},
      {.args = {"--extract", f.Dict("o"), "--format", "gif", f.Dict("gta.v1.txd")},
       .code = 2,
       .message = "--format takes"},
      {.args = {"--extract", f.Dict("o")}, .code = 2, .message = "no dictionary given"},
      {.args = {"--list"}, .code = 2, .message = "usage:"},
  };
  for (const Case& c : cases) {
    const CliRun r = Texpeek(c.args);
    EXPECT_EQ(r.code, c.code) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // a failing file does not stop the others
  const CliRun both = Texpeek({"--extract", f.Dict("o2"), f.Dict("missing.txd"), f.Dict("gta.v1.txd")});
  EXPECT_EQ(both.code, 1);
  EXPECT_EQ(both.out.substr(0, 6), "2 of 2");
}

TEST(CommandLine, ViewerArgumentsAreNotHeadless) {
  EXPECT_FALSE(RunCommandLine({}, std::cout, std::cerr).has_value());
  EXPECT_FALSE(RunCommandLine({"some.txd"}, std::cout, std::cerr).has_value());
}

TEST(CommandLine, TheProgramListsWithoutADisplay) {
  CliFixture f;
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb " TEXPEEK_EXE " --list '" + f.Dict("gta.v1.txd") + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(out, "1. a / am  |  16 x 8 (8bit)\n2. b  |  16 x 8 (8bit)\n");
}
