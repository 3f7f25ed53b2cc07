/*
 * Runs texpeek's command line in-process through RunCommandLine with string streams, and in two
 * tests runs the built TEXPEEK_EXE as a child process. Each test gets its own CliFixture, whose
 * temporary folder holds gta.v1.txd and any dictionaries the test writes. It then checks the exact
 * exit code, stdout, stderr and the files written. Exit code 0 means everything was read or
 * written, 1 means some file or texture fell short, and 2 is a misuse that prints its message
 * followed by HeadlessUsage(). RunCommandLine returns no value when the arguments belong to the
 * viewer.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "tests/common/TempDir.h"
#include "tests/txdview/TxdFixtures.h"
#include "txdview/core/CommandLine.h"
#include "txdview/core/HeadlessCommand.h"
#include "txdview/tools/PcSampleDictionary.h"

#include <QString>

using namespace txdview;
using txdtest::Flat;
namespace fs = std::filesystem;

namespace {

// The -1 default is also what Texpeek stores when RunCommandLine returns no value, so -1 means the
// arguments were left to the viewer.
struct CliRun {
  int code = -1;
  std::string out, err;
};

// Captures both streams in memory, so tests compare whole outputs without a child process or a
// display.
CliRun Texpeek(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CliRun r;
  r.code = RunCommandLine(args, out, err).value_or(-1);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// The base dictionary's stem "gta.v1" contains a dot, so the --subdir checks can see that the
// folder is named after the whole stem and not cut at the first dot.
struct CliFixture {
  // Texture "a" has the alpha name "am" and "b" has none; both are 16 x 8 at 8 bits, as the
  // listing tests expect.
  CliFixture() { testutil::WriteFile(Dict("gta.v1.txd"), sample::BuildDictionary({Flat("a", "am"), Flat("b", "")})); }
  std::string Dict(const std::string& name) const { return (temp.path() / name).string(); }
  testutil::TempDir temp;
};

}  // namespace

TEST(CommandLine, ListPrintsTheListLines) {
  CliFixture f;
  const CliRun r = Texpeek({"--list", f.Dict("gta.v1.txd")});
  EXPECT_EQ(r.code, 0);
  // Each line has the 1-based index, the name with " / alpha" when one is set, the size and the
  // depth.
  EXPECT_EQ(r.out, "1. a / am  |  16 x 8 (8bit)\n2. b  |  16 x 8 (8bit)\n");
  EXPECT_EQ(r.err, "");
}

TEST(CommandLine, ExtractWritesEveryTextureAndPrintsTheSummary) {
  CliFixture f;
  // Neither "new" nor "deep" exists beforehand, so --extract must create the whole chain of
  // folders.
  const std::string out = (f.temp.path() / "new" / "deep").string();
  const CliRun r = Texpeek({"--extract", out, "--format", "tga", "--subdir", f.Dict("gta.v1.txd")});
  EXPECT_EQ(r.code, 0) << r.err;
  // The 36 characters end at "within 0.", so the run must take under a second without the test
  // fixing the remaining digits.
  EXPECT_EQ(r.out.substr(0, 36), "2 of 2 texture(s) exported within 0.");
  EXPECT_NE(r.out.find(" seconds to " + out + "/gta.v1/.\n"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(out + "/gta.v1/a.tga"));
  EXPECT_TRUE(fs::exists(out + "/gta.v1/b.tga"));
}

TEST(CommandLine, ExtractOptionsSwitchDefaultsOff) {
  CliFixture f;
  const std::string out = (f.temp.path() / "o").string();
  ASSERT_EQ(Texpeek({"--extract", out, f.Dict("gta.v1.txd")}).code, 0);
  // By default the format is bmp and alphas are written: a's alpha uses its alpha name am.bmp, and
  // b, which has none, gets b_alpha.bmp.
  EXPECT_TRUE(fs::exists(out + "/am.bmp"));
  EXPECT_TRUE(fs::exists(out + "/b_alpha.bmp"));

  const std::string plain = (f.temp.path() / "p").string();
  ASSERT_EQ(Texpeek({"--extract", plain, "--no-alphas", "--format", "jpg", f.Dict("gta.v1.txd")}).code, 0);
  // Adding the two bools accepts either a.jpg or am.jpg, as long as exactly one file is written
  // for texture a.
  EXPECT_EQ(fs::exists(plain + "/a.jpg") + fs::exists(plain + "/am.jpg"), 1);

  // A 4-byte "keep" file stands in place of a.bmp. --no-overwrite must leave it at 4 bytes, name
  // it on stderr, and still exit 0.
  testutil::WriteFile(out + "/a.bmp", std::string("keep"));
  const CliRun r = Texpeek({"--extract", out, "--no-overwrite", f.Dict("gta.v1.txd")});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(testutil::ReadFile(out + "/a.bmp").size(), 4u);
  EXPECT_NE(r.err.find("skipped, " + out + "/a.bmp already exists"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.substr(0, 6), "0 of 2");  // b's files exist from the first run too
}

TEST(CommandLine, FailuresExitNonZeroWithAMessage) {
  CliFixture f;
  testutil::WriteFile(f.Dict("deep.txd"),
                      sample::BuildDictionary({Flat("ok", ""), txdtest::Raw("d", "", 4, 4, 16, {}, {})}));
  // Because "blocker" is a regular file, blocker/sub cannot be created as a folder.
  testutil::WriteFile(f.Dict("blocker"), std::string("a file where a folder should go"));
  auto broken = sample::BuildDictionary({Flat("a", "")});
  broken.resize(broken.size() - 40);  // into the raster chunk
  testutil::WriteFile(f.Dict("broken.txd"), broken);

  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  // Code 1 marks a file or texture that could not be handled, and code 2 marks arguments that
  // cannot be run.
  const Case cases[] = {
      {.args = {"--list", f.Dict("missing.txd")}, .code = 1, .message = "Cannot open file"},
      {.args = {"--list", f.Dict("broken.txd")}, .code = 1, .message = "Can't jump to position"},
      {.args = {"--extract", f.Dict("o"), f.Dict("deep.txd")},
       .code = 1,
       .message = "deep.txd: texture 2 \"d\" skipped: depth 16 is not supported"},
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
    // A match anywhere in stderr is enough, since the lines also carry the "texpeek: path: "
    // prefix.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // a failing file does not stop the others
  const CliRun both = Texpeek({"--extract", f.Dict("o2"), f.Dict("missing.txd"), f.Dict("gta.v1.txd")});
  EXPECT_EQ(both.code, 1);
  // missing.txd is named first and fails, yet gta.v1.txd's "2 of 2" summary follows, while the
  // exit code still reports the failure.
  EXPECT_EQ(both.out.substr(0, 6), "2 of 2");
}

// What a modder converting in bulk meets: whatever a dictionary can give is
// written, what it cannot is named on stderr, and the exit code says so.
TEST(CommandLine, ExtractWritesWhatCanBeHadAndExitsOneForTheRest) {
  CliFixture f;
  // the last record's raster chunk cut: the walk overshoots the end
  auto overshoot = sample::BuildDictionary({Flat("a", ""), Flat("b", "")});
  overshoot.resize(overshoot.size() - 40);
  testutil::WriteFile(f.Dict("short.txd"), overshoot);
  testutil::WriteFile(f.Dict("mixed.txd"),
                      sample::BuildDictionary({Flat("c", ""), txdtest::Raw("odd", "", 4, 4, 16, {}, {}),
                                               sample::StorePlain("menu", "", sample::DirectColourPicture(8, 4))}));
  struct Case {
    std::string file;
    std::vector<std::string> written;
    std::string summary, message;
  };
  // The position named is the uncut file's size, overshoot.size() + 40, which is where b's raster
  // chunk was meant to end. For mixed.txd, the 16-bit "odd" texture is skipped while the 32-bit
  // "menu" texture is still written.
  const Case cases[] = {
      {.file = "short.txd",
       .written = {"a.tga"},
       .summary = "1 of 2 texture(s) exported within ",
       .message = "short.txd: texture 2 of 2 \"b\": Can't jump to position " + std::to_string(overshoot.size() + 40) +
                  ", file size is only " + std::to_string(overshoot.size()) + "!\n"},
      {.file = "mixed.txd",
       .written = {"c.tga", "menu.tga"},
       .summary = "2 of 3 texture(s) exported within ",
       .message = "mixed.txd: texture 2 \"odd\" skipped: depth 16 is not supported\n"},
  };
  for (const Case& c : cases) {
    const std::string out = (f.temp.path() / ("out-" + c.file)).string();
    const CliRun r = Texpeek({"--extract", out, "--format", "tga", f.Dict(c.file)});
    EXPECT_EQ(r.code, 1) << c.file;
    EXPECT_EQ(r.out.substr(0, c.summary.size()), c.summary) << r.out;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    for (const std::string& name : c.written) EXPECT_TRUE(fs::exists(out + "/" + name)) << c.file << ": " << name;
  }
}

// Once the four bytes at offset 52 are rewritten, both --list and --extract must name the file as
// an Xbox dictionary and produce nothing on stdout.
TEST(CommandLine, AFileOfAnotherPlatformIsNamedAndGivesNothing) {
  CliFixture f;
  auto xbox = sample::BuildDictionary({Flat("a", "")});
  xbox[52] = 5;
  xbox[53] = xbox[54] = xbox[55] = 0;
  testutil::WriteFile(f.Dict("xbox.txd"), xbox);
  const CliRun list = Texpeek({"--list", f.Dict("xbox.txd")});
  EXPECT_EQ(list.code, 1);
  EXPECT_EQ(list.out, "");
  EXPECT_EQ(list.err, "texpeek: " + f.Dict("xbox.txd") +
                          ": This is neither a PlayStation 2 nor a PC texture dictionary. It is an Xbox dictionary.\n");
  const std::string out = (f.temp.path() / "o").string();
  const CliRun extract = Texpeek({"--extract", out, "--subdir", f.Dict("xbox.txd")});
  EXPECT_EQ(extract.code, 1);
  EXPECT_EQ(extract.out, "");
  EXPECT_FALSE(fs::exists(out));  // no empty folder for a file that gives nothing
}

TEST(CommandLine, PcDictionariesListAndExtractLikePs2Ones) {
  CliFixture f;
  using sample::NoisePcTexture;
  auto dxt2 = NoisePcTexture(TexturePlatform::Direct3D8, "old", PcFormat::Dxt1, 8, 8, 2);
  // Setting compression to 2 makes the listing call this DXT1 texture DXT2, and extraction refuses
  // it.
  dxt2.compression = 2;
  testutil::WriteFile(
      f.Dict("pc.txd"),
      sample::BuildPcDictionary({NoisePcTexture(TexturePlatform::Direct3D8, "road", PcFormat::Dxt1, 8, 4, 1), dxt2,
                                 NoisePcTexture(TexturePlatform::Direct3D8, "sky", PcFormat::Pal8, 4, 4, 3)}));
  const CliRun list = Texpeek({"--list", f.Dict("pc.txd")});
  EXPECT_EQ(list.code, 0) << list.err;
  EXPECT_EQ(list.out, "1. road  |  8 x 4 (D3D8 DXT1)\n2. old  |  8 x 8 (D3D8 DXT2)\n3. sky  |  4 x 4 (D3D8 PAL8)\n");
  const std::string out = (f.temp.path() / "o").string();
  const CliRun extract = Texpeek({"--extract", out, "--format", "png", f.Dict("pc.txd")});
  // One refused texture makes the exit code 1, while road and sky are still written as png.
  EXPECT_EQ(extract.code, 1);
  EXPECT_EQ(extract.out.substr(0, 34), "2 of 3 texture(s) exported within ") << extract.out;
  EXPECT_EQ(extract.err, "texpeek: " + f.Dict("pc.txd") +
                             ": texture 2 \"old\" skipped: Texture format DXT2 is not supported (PC Direct3D 8)\n");
  EXPECT_TRUE(fs::exists(out + "/road.png"));
  EXPECT_TRUE(fs::exists(out + "/sky.png"));
}

TEST(CommandLine, ListSaysWhenADictionaryIsEmptyAndShowsNamesAsTheViewerDoes) {
  CliFixture f;
  testutil::WriteFile(f.Dict("none.txd"), sample::BuildDictionary({}));
  const CliRun empty = Texpeek({"--list", f.Dict("none.txd")});
  EXPECT_EQ(empty.code, 0);
  // The empty-dictionary line uses the file name only, not the full path, and counts as success.
  EXPECT_EQ(empty.out, "none.txd is empty!\n");

  // Latin-1 and a cut UTF-8 sequence, as old tools wrote names; one U+FFFD per stray byte
  auto names = sample::BuildDictionary({Flat("caf\xE9", "m\xC3"), Flat("ok\xC3\xA4", "")});
  names.resize(names.size() - 40);  // and a listing error naming the texture
  testutil::WriteFile(f.Dict("names.txd"), names);
  const CliRun r = Texpeek({"--list", f.Dict("names.txd")});
  // Each stray byte becomes EF BF BD, the UTF-8 form of U+FFFD, while the valid "ok" plus a-umlaut
  // sequence passes through unchanged.
  EXPECT_EQ(r.out, "1. caf\xEF\xBF\xBD / m\xEF\xBF\xBD  |  16 x 8 (8bit)\n2. ok\xC3\xA4  |  16 x 8 (8bit)\n");
  // Round-tripping through QString::fromUtf8 leaves the text unchanged only if stdout is valid
  // UTF-8.
  EXPECT_EQ(r.out, QString::fromUtf8(r.out.data(), static_cast<qsizetype>(r.out.size())).toStdString());
  EXPECT_NE(r.err.find(": texture 2 of 2 \"ok\xC3\xA4\": Can't jump"), std::string::npos) << r.err;

  testutil::WriteFile(f.Dict("bad.txd"),
                      sample::BuildDictionary({Flat("x", ""), txdtest::Raw("\xFF", "", 2, 2, 24, {}, {})}));
  // A name made only of the byte FF appears in the skip message as a single replacement character,
  // and the 24-bit depth is refused.
  const CliRun skip = Texpeek({"--extract", (f.temp.path() / "o").string(), f.Dict("bad.txd")});
  EXPECT_NE(skip.err.find("texture 2 \"\xEF\xBF\xBD\" skipped: depth 24 is not supported"), std::string::npos)
      << skip.err;
}

// Options before the command, or a command after a file name, once started
// the viewer (which aborts without a display). Any "--" argument means the
// command line; the viewer gets plain names only.
TEST(CommandLine, AnOptionAnywhereMeansTheCommandLineAndMisplacedOnesAreRefused) {
  CliFixture f;
  const std::string dict = f.Dict("gta.v1.txd");
  const std::string out = (f.temp.path() / "o").string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Every case must exit 2 with just its message and the usage text on stderr, and nothing on
  // stdout.
  const Case cases[] = {
      {.args = {"--format", "png", "--extract", out, dict}, .message = "texpeek: --extract must come first\n"},
      {.args = {dict, "--list"}, .message = "texpeek: --list must come first\n"},
      {.args = {"--list", dict, "--extract", out}, .message = "texpeek: --extract must come first\n"},
      {.args = {"--extract", out, dict, "--list"}, .message = "texpeek: --list must come first\n"},
      {.args = {"--extract", "--format", "png", out, dict},
       .message = "texpeek: --extract takes the destination folder first, not --format\n"},
      {.args = {"--list", "--subdir", dict}, .message = "texpeek: --list takes no option --subdir\n"},
      {.args = {"--subdir", dict}, .message = "texpeek: --subdir belongs after --extract DIR\n"},
      {.args = {dict, "--bogus"}, .message = "texpeek: unknown option --bogus\n"},
      {.args = {"--extract", out, "--bogus", dict}, .message = "texpeek: unknown option --bogus\n"},
  };
  for (const Case& c : cases) {
    const CliRun r = Texpeek(c.args);
    EXPECT_EQ(r.code, 2) << c.message;
    EXPECT_EQ(r.err, c.message + HeadlessUsage());
    EXPECT_EQ(r.out, "");
  }
  // No refused case may create the destination folder.
  EXPECT_FALSE(fs::exists(out));
  // Empty arguments, a bare file name and a single-dash option all return no value, so they go to
  // the viewer and not the command line.
  EXPECT_FALSE(RunCommandLine({}, std::cout, std::cerr).has_value());
  EXPECT_FALSE(RunCommandLine({"some.txd"}, std::cout, std::cerr).has_value());
  EXPECT_FALSE(RunCommandLine({"-platform", "some.txd"}, std::cout, std::cerr).has_value());  // Qt never sees it
}

// Launches the real executable with both display variables removed and the xcb platform forced, so
// any attempt to reach a display would fail the run.
TEST(CommandLine, TheProgramRunsWithoutADisplay) {
  CliFixture f;
  const auto run = [](const std::string& args, std::string& out) {
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb " TEXPEEK_EXE " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    const int status = pclose(pipe);
    // A run killed by a signal maps to 128 plus the signal number, so a crash cannot pass as exit
    // code 0, 1 or 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  };
  std::string out;
  EXPECT_EQ(run("--list '" + f.Dict("gta.v1.txd") + "'", out), 0);
  EXPECT_EQ(out, "1. a / am  |  16 x 8 (8bit)\n2. b  |  16 x 8 (8bit)\n");
  std::string misplaced;
  EXPECT_EQ(run("'" + f.Dict("gta.v1.txd") + "' --list", misplaced), 2);
  EXPECT_EQ(misplaced, std::string("texpeek: --list must come first\n") + HeadlessUsage());
}

// Every problem is one line on stderr, whatever kind it is; every dictionary
// that gave something has its summary line; the exit code says whether
// anything fell short.
TEST(CommandLine, OneLinePerProblemOverAFolderOfDictionaries) {
  CliFixture f;
  // A 32 x 32 4-bit picture with index (x + 2y) mod 16, so stored levels differ from row to row.
  const auto picture = txdtest::Picture(32, 32, 4, [](uint32_t x, uint32_t y) { return (x + 2 * y) % 16; });
  auto mip = txdtest::Raw("mip", "", 32, 32, 4, txdtest::StoredImage(picture), txdtest::StoredPalette(picture));
  // Two extra levels of 128 and 32 bytes give mip.txd three levels, which must list and extract
  // without complaint.
  mip.mips = {std::vector<uint8_t>(128), std::vector<uint8_t>(32)};
  auto bad = mip;
  bad.name = "bad";
  bad.mips.clear();
  // Without levels, a declared 1296 bytes fits neither the 592 bytes the single-level layout needs
  // nor any level count, so "bad" is refused.
  bad.declaredSizeOverride = 1296;
  auto far = Flat("far", "");
  far.rasterSizeOverride = 100000;
  auto shortEnd = sample::BuildDictionary({Flat("a", ""), Flat("b", "")});
  // Unlike the 40-byte cuts elsewhere, removing 16 bytes from the end loses no texture: short.txd
  // lists and extracts alone with exit 0.
  shortEnd.resize(shortEnd.size() - 16);
  auto xbox = sample::BuildDictionary({Flat("a", "")});
  xbox[52] = 5;
  xbox[53] = xbox[54] = xbox[55] = 0;
  // The extra argument 3 appears in the error as "texture 2 of 3" while only one record is given,
  // so reading the second name reaches the end of the file.
  const auto eof = sample::BuildDictionary({Flat("only", "")}, 3);
  const auto jump = sample::BuildDictionary({Flat("near", ""), far});
  testutil::WriteFile(f.Dict("mip.txd"), sample::BuildDictionary({mip}));
  testutil::WriteFile(f.Dict("bad.txd"), sample::BuildDictionary({Flat("ok", ""), bad}));
  testutil::WriteFile(f.Dict("short.txd"), shortEnd);
  // Two textures named x make extraction rename the second and its alpha, reporting each rename on
  // stderr. Alone, dup.txd still exits 0.
  testutil::WriteFile(f.Dict("dup.txd"), sample::BuildDictionary({Flat("x", ""), Flat("x", "")}));
  testutil::WriteFile(f.Dict("zero.txd"),
                      sample::BuildDictionary({txdtest::Raw("flat", "", 0, 4, 8, {}, std::vector<uint8_t>(1024))}));
  testutil::WriteFile(f.Dict("jump.txd"), jump);
  testutil::WriteFile(f.Dict("eof.txd"), eof);
  testutil::WriteFile(f.Dict("xbox.txd"), xbox);
  std::vector<std::string> files;
  for (const char* name : {"gta.v1", "mip", "bad", "short", "dup", "zero", "jump", "eof", "xbox"}) {
    files.push_back(f.Dict(std::string(name) + ".txd"));
  }
  // Builds the "texpeek: path: " prefix that every stderr line starts with.
  const auto at = [&f](const std::string& name) { return "texpeek: " + f.Dict(name) + ": "; };
  // far's record starts where near's dictionary ends; its raster chunk (after the
  // 44-byte prefix and both names) claims 100000 bytes
  const size_t farRaster = sample::BuildDictionary({Flat("near", "")}).size() + 44 + 4 + 12 + 4;
  const std::string jumpLine = at("jump.txd") + "texture 2 of 2 \"far\": Can't jump to position " +
                               std::to_string(farRaster + 12 + 100000 + 28) + ", file size is only " +
                               std::to_string(jump.size()) + "!\n";
  const std::string eofLine = at("eof.txd") +
                              "texture 2 of 3: The texture name runs into the end of the file, file size is only " +
                              std::to_string(eof.size()) + "!\n";
  const std::string xboxLine =
      at("xbox.txd") + "This is neither a PlayStation 2 nor a PC texture dictionary. It is an Xbox dictionary.\n";

  std::vector<std::string> list = {"--list"};
  list.insert(list.end(), files.begin(), files.end());
  const CliRun listed = Texpeek(list);
  EXPECT_EQ(listed.code, 1);
  // The listing reports only bad, jump, eof and xbox, in file order. The dup and zero problems
  // show up only on extraction.
  EXPECT_EQ(listed.err, at("bad.txd") + "texture 2 of 2 \"bad\": declared 1296 bytes, the layout needs 592\n" +
                            jumpLine + eofLine + xboxLine);

  const std::string out = (f.temp.path() / "out").string();
  std::vector<std::string> extract = {"--extract", out, "--subdir"};
  extract.insert(extract.end(), files.begin(), files.end());
  const CliRun extracted = Texpeek(extract);
  EXPECT_EQ(extracted.code, 1);
  // Extraction reports the same four files plus dup's two renames and zero's skip, all in file
  // order. Extraction messages say "skipped" and drop the "of N" count.
  EXPECT_EQ(extracted.err,
            at("bad.txd") + "texture 2 \"bad\" skipped: declared 1296 bytes, the layout needs 592\n" + at("dup.txd") +
                "texture 2 \"x\" written as x_2.bmp: this run already wrote a file named x.bmp\n" + at("dup.txd") +
                "texture 2 \"x\" written as x_alpha_2.bmp: this run already wrote a file named x_alpha.bmp\n" +
                at("zero.txd") + "texture 1 \"flat\" skipped: Texture size 0 x 4 has no pixels to export\n" + jumpLine +
                eofLine + xboxLine);
  // one summary per dictionary that gave something, in a folder named by its whole stem
  std::vector<std::string> summaries;
  // Cutting each line before " texture(s)" leaves just "N of M". Nine files give eight summaries
  // because the Xbox file, refused as a whole, prints none.
  std::istringstream lines(extracted.out);
  for (std::string line; std::getline(lines, line);) summaries.push_back(line.substr(0, line.find(" texture(s)")));
  EXPECT_EQ(summaries,
            (std::vector<std::string>{"2 of 2", "1 of 1", "1 of 2", "2 of 2", "2 of 2", "0 of 1", "2 of 2", "1 of 1"}));
  EXPECT_NE(extracted.out.find(" seconds to " + out + "/gta.v1/.\n"), std::string::npos) << extracted.out;
  // short/b.bmp shows the 16-byte cut cost nothing, and dup/x_2.bmp is the renamed second x.
  for (const char* file : {"gta.v1/a.bmp", "mip/mip.bmp", "short/b.bmp", "dup/x.bmp", "dup/x_2.bmp"}) {
    EXPECT_TRUE(fs::exists(out + "/" + file)) << file;
  }

  // each alone: exit 0 for those that fell short of nothing
  for (const char* name : {"mip.txd", "short.txd", "dup.txd"}) {
    const CliRun r = Texpeek({"--extract", (f.temp.path() / "alone").string(), f.Dict(name)});
    EXPECT_EQ(r.code, 0) << name << ": " << r.err;
    EXPECT_EQ(Texpeek({"--list", f.Dict(name)}).code, 0) << name;
  }
}

// A write error ends the dictionary, but its summary still says what was written.
TEST(CommandLine, AWriteErrorStillPrintsTheSummary) {
  CliFixture f;
  const std::string out = (f.temp.path() / "o").string();
  // A folder occupying out/b.bmp makes creating the file b.bmp fail after a.bmp has been written.
  fs::create_directories(out + "/b.bmp");
  const CliRun r = Texpeek({"--extract", out, "--no-alphas", f.Dict("gta.v1.txd")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out.substr(0, 28), "1 of 2 texture(s) exported w") << r.out;
  // Only the text before the first ". " is compared, because the rest is the system's reason and
  // is not fixed.
  EXPECT_EQ(r.err.substr(0, r.err.find(". ")),
            "texpeek: " + f.Dict("gta.v1.txd") + ": Cannot create file \"" + out + "/b.bmp\"");
  // With --no-alphas, texture b has a single file, so the failed write gives exactly one stderr
  // line.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

// A 352-byte file once made an export write 385 MB of zeros: textures whose
// declared size the file cannot back are named like listing errors and
// never exported.
TEST(CommandLine, TexturesWhoseDataRunsPastTheEndAreNamedAndNotExported) {
  CliFixture f;
  const auto bytes = sample::BuildDictionary(
      {Flat("a", ""), txdtest::DeclaringLayout(txdtest::Raw("claims", "cm", 8192, 4096, 8, {}, {})), Flat("c", "")});
  testutil::WriteFile(f.Dict("claims.txd"), bytes);
  const std::string file = f.Dict("claims.txd");
  const CliRun list = Texpeek({"--list", file});
  EXPECT_EQ(list.code, 1);
  // The listing still shows the 8192 x 4096 size the header claims, but exits 1 and names the
  // texture on stderr.
  EXPECT_EQ(list.out, "1. a  |  16 x 8 (8bit)\n2. claims / cm  |  8192 x 4096 (8bit)\n3. c  |  16 x 8 (8bit)\n");
  EXPECT_EQ(list.err,
            "texpeek: " + file + ": texture 2 of 3 \"claims / cm\": Texture data runs past the end of the file\n");

  const std::string out = (f.temp.path() / "o").string();
  const CliRun extract = Texpeek({"--extract", out, file});
  EXPECT_EQ(extract.code, 1);
  EXPECT_NE(extract.err.find("texture 2 \"claims\" skipped: Texture data runs past the end of the file"),
            std::string::npos)
      << extract.err;
  EXPECT_EQ(extract.out.substr(0, 6), "2 of 3");
  uintmax_t written = 0;
  // Adds up the size of every entry written, so exporting the claimed texture would push the total
  // far above the limit.
  for (const auto& e : fs::directory_iterator(out)) written += e.file_size();
  EXPECT_LT(written, 8u * 1024);  // a.bmp, c.bmp and their alphas
}

// Opening a named pipe waits for a writer that never comes; a device may
// never end. Both are refused before anything is opened for reading.
TEST(CommandLine, ListRefusesPipesDevicesAndFoldersAtOnce) {
  CliFixture f;
  const std::string fifo = f.Dict("pipe.txd");
  // 0600 permissions; the fresh temporary folder means no file already has this name.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path, reason;
  };
  const Case cases[] = {
      {.path = fifo, .reason = "Not a regular file (a named pipe)"},
      {.path = "/dev/null", .reason = "Not a regular file (a device)"},
      {.path = f.temp.path().string(), .reason = "Is a directory"},
  };
  for (const Case& c : cases) {
    const CliRun r = Texpeek({"--list", c.path});
    EXPECT_EQ(r.code, 1) << c.path;
    // Each refusal reads "Cannot open file" with the quoted path, followed by the reason for that
    // kind of path.
    EXPECT_EQ(r.err, "texpeek: " + c.path + ": Cannot open file \"" + c.path + "\". " + c.reason + "\n");
  }
}

// Qt reads options such as -style or -platform from the command line it is
// given; the viewer's arguments are file names, so Qt gets none of them. Were
// it to see "-platform nosuch", it would give up at once.
TEST(CommandLine, QtSeesNoneOfTheViewersArguments) {
  CliFixture f;
  const std::string dict = f.Dict("gta.v1.txd");
  // Forces the offscreen platform and drops any inherited QT_QPA_PLATFORM, so the viewer can start
  // without a display.
  std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen"};
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) env.emplace_back(*e);
  }
  std::vector<char*> envp;
  // envp points into the strings held by env, so env must stay alive until execle has been called.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  int errPipe[2];
  ASSERT_EQ(pipe(errPipe), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child's stderr goes to the pipe so the parent can look for "nosuch" in it.
    dup2(errPipe[1], 2);
    close(errPipe[0]);
    execle(TEXPEEK_EXE, TEXPEEK_EXE, "-platform", "nosuch", "-style", "nosuch", "-reverse", "-name", "x", "-title", "y",
           dict.c_str(), static_cast<char*>(nullptr), envp.data());
    // Reached only if execle fails. _exit skips the exit handlers and buffered output the child
    // inherited from the test process.
    _exit(127);
  }
  // The parent closes its write end so the read below reaches end of file once the child has gone.
  close(errPipe[1]);
  bool exited = false;
  int status = 0;
  // Polls up to 20 times at 50 ms, about a second. A child still running after that is taken to be
  // the viewer showing the dictionary.
  for (int i = 0; i < 20 && !exited; ++i) {
    usleep(50 * 1000);
    exited = waitpid(pid, &status, WNOHANG) == pid;
  }
  if (!exited) {
    // Killing the child and reaping it also closes the pipe's last write end, so the read loop
    // cannot block.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  std::string err;
  char buffer[512];
  for (ssize_t n; (n = read(errPipe[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<size_t>(n));
  close(errPipe[0]);
  EXPECT_FALSE(exited) << err;  // still showing the dictionary
  // Qt would complain about a platform or style named "nosuch" only if it had been handed those
  // arguments.
  EXPECT_EQ(err.find("nosuch"), std::string::npos) << err;
}
