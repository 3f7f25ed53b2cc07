#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include "TxdFixtures.h"
#include "common/TempDir.h"
#include "core/CommandLine.h"

using namespace txd;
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
      {{"--list", f.Dict("missing.txd")}, 1, "Cannot open file"},
      {{"--list", f.Dict("broken.txd")}, 1, "Can't jump to position"},
      {{"--extract", f.Dict("o"), f.Dict("deep.txd")}, 1, "Unknown palette size detected!!! (32)"},
      {{"--extract", f.Dict("blocker") + "/sub", f.Dict("gta.v1.txd")}, 1, "Directory cannot be created!"},
      {{"--extract", "  ", f.Dict("gta.v1.txd")}, 2, "destination folder is empty"},
      {{"--extract", f.Dict("o"), "--format", "gif", f.Dict("gta.v1.txd")}, 2, "--format takes"},
      {{"--extract", f.Dict("o")}, 2, "no dictionary given"},
      {{"--list"}, 2, "usage:"},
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
