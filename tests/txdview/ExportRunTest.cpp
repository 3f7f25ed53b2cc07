/*
 * Tests the export run and the naming and text helpers around it. Each case builds a dictionary in
 * memory and lists it with LoadDictionary. It then passes the entries, a tick per entry, the
 * settings and an overwrite question to ExportTextures. Finally it inspects the files left in a
 * temporary folder and the returned ExportResult: the exported count, skipped and renamed entries,
 * and the write error. Name sanitising, export folder trimming and the seconds format are checked
 * on their own, without a run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/common/ErrorText.h"
#include "tests/common/TempDir.h"
#include "tests/txdview/TxdFixtures.h"
#include "txdview/core/ColourRules.h"
#include "txdview/core/ExportRun.h"
#include "txdview/core/SafeFileName.h"
#include "txdview/core/SecondsFormat.h"
#include "txdview/core/TxdErrors.h"
#include "txdview/core/TxdParser.h"

using namespace txdview;
using txdtest::Flat;
namespace fs = std::filesystem;

namespace {

// Only direct entries are listed, and a subfolder counts as a name too. That is how the escape
// test proves that the temp folder holds nothing but "out". The set makes comparisons ignore
// order.
std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// A dictionary in memory with its listing, exported into a temp folder.
struct ExportFixture {
  // Members are built in declaration order: temp, bytes, source over bytes, then listing read from
  // source. Moving bytes below source would hand source an unbuilt vector. The export folder is
  // created here, so Run needs no setup, and exportDir ends in a slash because tests join file
  // names straight onto it.
  explicit ExportFixture(std::vector<sample::StoredTexture> textures)
      : bytes(sample::BuildDictionary(textures)), source(bytes), listing(LoadDictionary(source)) {
    settings.exportDir = (temp.path() / "out").string() + "/";
    fs::create_directory(temp.path() / "out");
  }
  // An empty tick list means every entry is ticked, so Run() exports all. Without a callback,
  // every overwrite question is recorded in asked and answered yes. The same settings and texture
  // member carry over between runs of one fixture.
  ExportResult Run(std::vector<uint8_t> checked = {}, ConfirmOverwrite ask = nullptr) {
    if (checked.empty()) checked.assign(listing.entries.size(), 1);
    if (!ask)
      ask = [this](const std::string& path) {
        asked.push_back(path);
        return true;
      };
    return ExportTextures(source, listing.entries, checked, settings, ask, texture);
  }
  fs::path Out() const { return temp.path() / "out"; }

  // Declared first so the folder exists before the constructor body and outlives every member that
  // points into it.
  testutil::TempDir temp;
  std::vector<uint8_t> bytes;
  MemorySource source;
  DictionaryListing listing;
  ExportSettings settings;
  CurrentTexture texture;
  // Paths the default overwrite callback was asked about, in asking order.
  std::vector<std::string> asked;
};

}  // namespace

// The defaults write bitmaps with separate alpha files. A texture with an empty mask name gets the
// "_alpha" suffix on its own name (beta_alpha.bmp). Six files are written, but the count is per
// texture, so it is 3.
TEST(ExportRun, BitmapsWithAlphasWriteTwoFilesAndCountTextures) {
  ExportFixture f({Flat("alpha", "alpham"), Flat("beta", ""), Flat("gamma", "gammam")});
  const auto result = f.Run();
  EXPECT_EQ(result.exported, 3u);
  EXPECT_EQ(FilesIn(f.Out()), (std::set<std::string>{"alpha.bmp", "alpham.bmp", "beta.bmp", "beta_alpha.bmp",
                                                     "gamma.bmp", "gammam.bmp"}));
  // 250 ms is shown as 0.25, with two decimals and no trailing third digit.
  const std::string line = ExportSummaryLine(result.exported, f.listing.entries.size(), 250, f.settings.exportDir);
  EXPECT_EQ(line, "3 of 3 texture(s) exported within 0.25 seconds to " + f.settings.exportDir + ".");
}

TEST(ExportRun, EachFormatWritesItsFilesOnlyForTickedTextures) {
  struct Case {
    ExportFormat format;
    bool alphas;
    std::set<std::string> files;
  };
  // JPEG and BMP with alphas on write a second file per texture; TGA and PNG write none even with
  // alphas on. The tick list {1, 0, 1} leaves b out, so 2 are exported.
  const Case cases[] = {
      {.format = ExportFormat::Jpeg, .alphas = true, .files = {"a.jpg", "am.jpg", "c.jpg", "cm.jpg"}},
      {.format = ExportFormat::Bmp, .alphas = false, .files = {"a.bmp", "c.bmp"}},
      // alpha lives inside the 32-bit file
      {.format = ExportFormat::Tga, .alphas = true, .files = {"a.tga", "c.tga"}},
      {.format = ExportFormat::Png, .alphas = true, .files = {"a.png", "c.png"}},
  };
  for (const Case& c : cases) {
    ExportFixture f({Flat("a", "am"), Flat("b", "bm"), Flat("c", "cm")});
    f.settings.format = c.format;
    f.settings.exportAlphas = c.alphas;
    EXPECT_EQ(f.Run({1, 0, 1}).exported, 2u);
    EXPECT_EQ(FilesIn(f.Out()), c.files) << FormatExtension(c.format);
  }
}

// With overwriting off, a question is asked for each existing file, colour first. Answering yes
// for a.bmp but no for am.bmp skips the whole texture: a.bmp keeps its old 10 bytes, so answers
// are gathered before anything is written.
TEST(ExportRun, OverwriteQuestionsCanSkipATexture) {
  ExportFixture f({Flat("a", "am"), Flat("b", "bm")});
  f.settings.overwriteFiles = false;
  testutil::WriteFile(f.Out() / "a.bmp", std::string("old colour"));
  testutil::WriteFile(f.Out() / "am.bmp", std::string("old alpha"));
  // Shadows f.asked; the lambda fills this one instead.
  std::vector<std::string> asked;
  const auto yesThenNo = [&](const std::string& path) {
    asked.push_back(path);
    return asked.size() == 1;
  };
  const auto result = f.Run({}, yesThenNo);
  EXPECT_EQ(asked, (std::vector<std::string>{f.settings.exportDir + "a.bmp", f.settings.exportDir + "am.bmp"}));
  EXPECT_EQ(result.exported, 1u);  // b only; nothing is asked for files that do not exist
  EXPECT_EQ(testutil::ReadFile(f.Out() / "a.bmp").size(), 10u);
  EXPECT_EQ(testutil::ReadFile(f.Out() / "am.bmp").size(), 9u);
  EXPECT_TRUE(fs::exists(f.Out() / "b.bmp"));
}

TEST(ExportRun, TargaStillAsksAboutAnExistingAlphaFile) {
  ExportFixture f({Flat("a", "am")});
  f.settings.overwriteFiles = false;
  f.settings.format = ExportFormat::Tga;
  testutil::WriteFile(f.Out() / "am.tga", std::string("x"));
  EXPECT_EQ(f.Run({}, [](const std::string&) { return false; }).exported, 0u);
  EXPECT_FALSE(fs::exists(f.Out() / "a.tga"));
  f.settings.overwriteFiles = true;
  EXPECT_EQ(f.Run({}, [](const std::string&) -> bool { throw std::logic_error("asked"); }).exported, 1u);
}

// A skipped texture does not stop the run. index is zero-based (1 is the second texture), while
// SkippedLine and SkippedNote number from 1. The reasons come from the unsupported depth 16, the
// 100000 x 100000 size and the zero width.
TEST(ExportRun, TexturesThatCannotBeHadAreSkippedAndTheRunGoesOn) {
  ExportFixture f({Flat("good", ""), txdtest::Raw("deep", "", 4, 4, 16, {}, {}), Flat("later", ""),
                   txdtest::Raw("huge", "", 100000, 100000, 8, {}, {}),
                   txdtest::Raw("flat", "", 0, 4, 8, {}, std::vector<uint8_t>(1024))});
  const auto result = f.Run();
  EXPECT_EQ(result.exported, 2u);
  ASSERT_EQ(result.skipped.size(), 3u);
  EXPECT_EQ(result.skipped[0].index, 1u);
  EXPECT_EQ(result.skipped[0].name, "deep");
  EXPECT_EQ(result.skipped[0].reason, "depth 16 is not supported");
  EXPECT_EQ(result.skipped[1].reason, "Texture size 100000 x 100000 is too large to decode!");
  EXPECT_EQ(FilesIn(f.Out()), (std::set<std::string>{"good.bmp", "good_alpha.bmp", "later.bmp", "later_alpha.bmp"}));
  EXPECT_EQ(SkippedLine(result.skipped[0]), "texture 2 \"deep\" skipped: depth 16 is not supported");
  EXPECT_EQ(SkippedNote(result.skipped),
            " Skipped 3: 2. deep (depth 16 is not supported), 4. huge (Texture size 100000 x 100000 is too large to "
            "decode!), 5. flat (Texture size 0 x 4 has no pixels to export).");
}

// Bitmaps and Targa files of no pixels were once written as empty images
// with success, while PNG and JPEG refused them: every format skips them alike.
TEST(ExportRun, TexturesWithoutPixelsAreSkippedInEveryFormat) {
  // A fresh fixture per format, so the files of one format cannot hide another's.
  for (const ExportFormat format : {ExportFormat::Bmp, ExportFormat::Jpeg, ExportFormat::Tga, ExportFormat::Png}) {
    ExportFixture f({txdtest::Raw("wide", "", 0, 4, 8, {}, std::vector<uint8_t>(1024)),
                     txdtest::Raw("tall", "", 16, 0, 4, {}, std::vector<uint8_t>(64)), Flat("good", "")});
    f.settings.format = format;
    const auto result = f.Run();
    EXPECT_EQ(result.exported, 1u) << FormatExtension(format);
    ASSERT_EQ(result.skipped.size(), 2u) << FormatExtension(format);
    EXPECT_EQ(result.skipped[0].reason, "Texture size 0 x 4 has no pixels to export");
    EXPECT_EQ(result.skipped[1].reason, "Texture size 16 x 0 has no pixels to export");
    EXPECT_EQ(FilesIn(f.Out()).count(std::string("wide") + FormatExtension(format)), 0u);
    EXPECT_EQ(FilesIn(f.Out()).count(std::string("good") + FormatExtension(format)), 1u);
  }
}

// Two textures of one name, or a mask named like another texture, once made
// the second file replace the first while the summary counted both.
TEST(ExportRun, ARunNeverReplacesAFileItWroteItself) {
  // A texture with different pixels but the name "wheel", so the final check can tell wheel.bmp
  // from wheel_3.bmp.
  const auto other = txdtest::Picture(16, 8, 8, [](uint32_t x, uint32_t) { return x; });
  ExportFixture f(
      {Flat("wheel", "shared"), Flat("Wheel", ""), Flat("shared", ""), sample::StorePlain("wheel", "", other)});
  // Names clash without regard to case. The traced order is wheel.bmp, then shared.bmp from the
  // mask. "Wheel" becomes Wheel_2 with Wheel_alpha. The texture "shared" becomes shared_2. The
  // last "wheel" finds wheel and Wheel_2 taken, so it becomes wheel_3, and wheel_alpha clashes
  // with Wheel_alpha, giving wheel_alpha_2.
  const std::set<std::string> files = {"wheel.bmp",    "shared.bmp",       "Wheel_2.bmp", "Wheel_alpha.bmp",
                                       "shared_2.bmp", "shared_alpha.bmp", "wheel_3.bmp", "wheel_alpha_2.bmp"};
  // Clashes are tracked per run, not against files on disk, so the second run gives the same names
  // and the same four renames.
  for (int run = 0; run < 2; ++run) {  // a later run replaces the earlier run's files, under the same names
    const auto result = f.Run();
    EXPECT_EQ(result.exported, 4u);
    EXPECT_EQ(FilesIn(f.Out()), files);
    ASSERT_EQ(result.renamed.size(), 4u);
    EXPECT_EQ(RenamedLine(result.renamed[0]),
              "texture 2 \"Wheel\" written as Wheel_2.bmp: this run already wrote a file named Wheel.bmp");
    EXPECT_EQ(RenamedLine(result.renamed[3]),
              "texture 4 \"wheel\" written as wheel_alpha_2.bmp: this run already wrote a file named wheel_alpha.bmp");
    // The note names the first three renamed files and counts the rest.
    EXPECT_EQ(RenamedNote(result.renamed), " Renamed 4: Wheel_2.bmp, shared_2.bmp, wheel_3.bmp and 1 more.");
  }
  EXPECT_NE(testutil::ReadFile(f.Out() / "wheel.bmp"), testutil::ReadFile(f.Out() / "wheel_3.bmp"));

  // many of one name: each gets the next number
  ExportFixture many(std::vector<sample::StoredTexture>(300, Flat("same", "")));
  many.settings.exportAlphas = false;
  EXPECT_EQ(many.Run().exported, 300u);
  EXPECT_EQ(FilesIn(many.Out()).size(), 300u);
  EXPECT_TRUE(fs::exists(many.Out() / "same_300.bmp"));

  // a name at the length limit keeps its number and extension
  ExportFixture longNames({Flat(std::string(251, 'n'), ""), Flat(std::string(251, 'n'), "")});
  longNames.settings.exportAlphas = false;
  EXPECT_EQ(longNames.Run().exported, 2u);
  EXPECT_EQ(FilesIn(longNames.Out()),
            (std::set<std::string>{std::string(251, 'n') + ".bmp", std::string(249, 'n') + "_2.bmp"}));
}

// A write error ends the run but what was written is still counted.
TEST(ExportRun, AWriteErrorEndsTheRunWithWhatWasDone) {
  ExportFixture f({Flat("a", ""), Flat("b", ""), Flat("c", "")});
  f.settings.exportAlphas = false;
  // Writing b fails. The run stops there, so c is never tried, and a, already written, still
  // counts.
  fs::create_directory(f.Out() / "b.bmp");  // a folder where the file should go
  const auto result = f.Run();
  EXPECT_EQ(result.exported, 1u);
  EXPECT_EQ(result.writeError.substr(0, 14), "Cannot create ");
  EXPECT_TRUE(fs::exists(f.Out() / "a.bmp"));
  EXPECT_FALSE(fs::exists(f.Out() / "c.bmp"));
}

TEST(ExportRun, SkippedNoteNamesAFewAndCountsTheRest) {
  std::vector<SkippedTexture> skipped;
  // Only the first three are named, each with its one-based number; the rest are counted. An empty
  // list gives an empty note, so it can be appended unconditionally.
  for (size_t i = 0; i < 5; ++i) skipped.push_back({.index = i, .name = "t" + std::to_string(i), .reason = "r"});
  EXPECT_EQ(SkippedNote(skipped), " Skipped 5: 1. t0 (r), 2. t1 (r), 3. t2 (r) and 2 more.");
  EXPECT_EQ(SkippedNote({}), "");
}

// One fixture exports the same texture four times, once per format, into the same folder, which is
// why the final set holds all formats.
TEST(ExportRun, ThirtyTwoBitTexturesExportInEveryFormat) {
  const auto picture = sample::DirectColourPicture(20, 12);
  ExportFixture f({sample::StorePlain("shirt", "shirtm", picture)});
  for (const ExportFormat format : {ExportFormat::Bmp, ExportFormat::Jpeg, ExportFormat::Tga, ExportFormat::Png}) {
    f.settings.format = format;
    const auto result = f.Run();
    EXPECT_EQ(result.exported, 1u) << FormatExtension(format);
    EXPECT_TRUE(result.skipped.empty()) << FormatExtension(format);
  }
  EXPECT_EQ(FilesIn(f.Out()),
            (std::set<std::string>{"shirt.bmp", "shirtm.bmp", "shirt.jpg", "shirtm.jpg", "shirt.tga", "shirt.png"}));
  const auto tga = testutil::ReadFile(f.Out() / "shirt.tga");
  // An 18-byte header, then 4 bytes per pixel with no padding.
  ASSERT_EQ(tga.size(), 18u + 20u * 12u * 4u);
  const auto& c = picture.colours[5 * 20 + 7];  // pixel (7, 5)
  // Rows are stored top first: pixel (7, 5) sits at 18 + (5 * 20 + 7) * 4 = 446. The bytes are
  // blue, green, red, then the alpha passed through BrightenAlpha.
  const size_t at = 18 + (5 * 20 + 7) * 4;
  EXPECT_EQ(tga[at], c[2]);
  EXPECT_EQ(tga[at + 1], c[1]);
  EXPECT_EQ(tga[at + 2], c[0]);
  EXPECT_EQ(tga[at + 3], BrightenAlpha(c[3]));
}

TEST(ExportRun, NamesFromTheFileNeverLeaveTheExportFolder) {
  // Slashes, backslashes, a leading dash and control bytes become underscores. A name of only dots
  // becomes empty and is replaced by texture_N with a one-based N, as with ".." (texture 4) and
  // the ".." mask of texture 2.
  ExportFixture f({Flat("../escape", ""), Flat("sub/dir", ".."), Flat("-rf", "\\x"), Flat("..", ""),
                   Flat("a\x01"
                        "b",
                        "")});
  f.settings.exportAlphas = true;
  EXPECT_EQ(f.Run().exported, 5u);
  EXPECT_EQ(FilesIn(f.temp.path()), (std::set<std::string>{"out"}));
  EXPECT_EQ(FilesIn(f.Out()), (std::set<std::string>{".._escape.bmp", ".._escape_alpha.bmp", "sub_dir.bmp",
                                                     "texture_2_alpha.bmp", "_rf.bmp", "_x.bmp", "texture_4.bmp",
                                                     "texture_4_alpha.bmp", "a_b.bmp", "a_b_alpha.bmp"}));
}

TEST(SafeFileName, SanitisesToTheClosestSafeName) {
  // The second argument reserves room for the extension: 4 for ".bmp", so the cut keeps 255 - 4 =
  // 251 bytes.
  const std::pair<std::string, std::string> cases[] = {
      {"wheel", "wheel"}, {"a/b\\c", "a_b_c"},    {"--x-", "__x-"},          {".", ""},           {"..", ""},
      {"...", ""},        {".hidden", ".hidden"}, {"tab\there", "tab_here"}, {"del\x7f", "del_"}, {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(SanitizeFileName(in, 4), out) << in;
  EXPECT_EQ(SanitizeFileName(std::string(300, 'n'), 4).size(), 251u);  // name + ".bmp" fits 255
  // a cut never splits a UTF-8 sequence
  std::string umlauts;
  for (int i = 0; i < 200; ++i) umlauts += "\xC3\xA4";
  // 200 two-byte characters are cut at 250, since 251 would split one.
  EXPECT_EQ(SanitizeFileName(umlauts, 4).size(), 250u);
  // The index is zero-based, so 6 becomes texture_7.
  EXPECT_EQ(ExportFileName("..", 6, "_alpha", ".jpg"), "texture_7_alpha.jpg");
  // bytes that are not UTF-8 (Latin-1 names) are characters of their own, and
  // a cut that would leave only dots leaves nothing
  EXPECT_EQ(SanitizeFileName(std::string(300, '\xA0'), 4), std::string(251, '\xA0'));
  EXPECT_EQ(SanitizeFileName(std::string(251, '.') + "x", 4), "");
  // 245 + 10 bytes for "_alpha.bmp" gives 255.
  EXPECT_EQ(ExportFileName(std::string(300, 'n'), 0, "_alpha", ".bmp"), std::string(245, 'n') + "_alpha.bmp");
}

// With alphas on, a long name once gave the colour and the alpha file the
// same name after cutting, so the alpha image replaced the colour one.
TEST(ExportRun, LongNamesKeepTheColourAndAlphaFilesApart) {
  std::string umlauts;
  for (int i = 0; i < 130; ++i) umlauts += "\xC3\xA4";
  // 245 'a' plus "_alpha" is 251 bytes, exactly what a long name is cut to.
  const std::string ending = std::string(245, 'a') + "_alpha";
  struct Case {
    std::string what;
    sample::StoredTexture texture;
    std::string colour, alpha;
  };
  // The alpha stem is cut shorter than the colour stem, to leave room for "_alpha", so the two
  // files stay apart. A mask whose file would match the colour file is named after the texture
  // with "_alpha". In the last case, the cut name plus a cut "_alpha" would equal the colour file,
  // so the alpha file falls back to texture_1_alpha.
  const Case cases[] = {
      {.what = "251 bytes",
       .texture = Flat(std::string(251, 'n'), ""),
       .colour = std::string(251, 'n') + ".bmp",
       .alpha = std::string(245, 'n') + "_alpha.bmp"},
      {.what = "300 bytes",
       .texture = Flat(std::string(300, 'n'), ""),
       .colour = std::string(251, 'n') + ".bmp",
       .alpha = std::string(245, 'n') + "_alpha.bmp"},
      {.what = "UTF-8, cut between characters",
       .texture = Flat(umlauts, ""),
       .colour = umlauts.substr(0, 250) + ".bmp",
       .alpha = umlauts.substr(0, 244) + "_alpha.bmp"},
      {.what = "long mask sharing the cut with the name",
       .texture = Flat(std::string(260, 'm'), std::string(260, 'm') + "x"),
       .colour = std::string(251, 'm') + ".bmp",
       .alpha = std::string(245, 'm') + "_alpha.bmp"},
      {.what = "mask equal to the name",
       .texture = Flat("wheel", "wheel"),
       .colour = "wheel.bmp",
       .alpha = "wheel_alpha.bmp"},
      {.what = "cut name ending in the mark",
       .texture = Flat(ending + "zzz", ""),
       .colour = ending + ".bmp",
       .alpha = "texture_1_alpha.bmp"},
  };
  for (const Case& c : cases) {
    ExportFixture f({c.texture});
    EXPECT_EQ(f.Run().exported, 1u) << c.what;
    EXPECT_EQ(FilesIn(f.Out()), (std::set<std::string>{c.colour, c.alpha})) << c.what;
    // replacing them goes through a temporary file, which must fit the folder too
    const auto again = testutil::ErrorOf([&] { f.Run(); });
    EXPECT_EQ(again, "") << c.what;
    EXPECT_EQ(FilesIn(f.Out()).size(), 2u) << c.what;
  }
}

TEST(ExportDestination, SubDirNameAndFolderTrimming) {
  // the whole name but its last extension: dumps of archives differ only after the first dot
  EXPECT_EQ(SubDirName("/x/MODELS_(to)GTA3.IMG_x.txd"), "MODELS_(to)GTA3.IMG_x");
  EXPECT_EQ(SubDirName("/x/MODELS_(to)GTA3.IMG_y.txd"), "MODELS_(to)GTA3.IMG_y");
  EXPECT_EQ(SubDirName("/x.y/plain"), "plain");
  EXPECT_EQ(SubDirName("gta3.txd"), "gta3");
  // Surrounding whitespace is trimmed and one trailing slash ensured; whitespace alone yields an
  // empty string.
  EXPECT_EQ(NormalizeExportDir(" \t/tmp/out\n"), "/tmp/out/");
  EXPECT_EQ(NormalizeExportDir("/tmp/out/"), "/tmp/out/");
  EXPECT_EQ(NormalizeExportDir(" \t\r\n"), "");  // refused by the dialog and the command line
}

TEST(SecondsFormatTest, ShowsTwoToFourDecimals) {
  // Three decimals are kept only when the third is non-zero (5 ms gives 0.005, 1500 gives 1.50).
  // The optional second argument replaces the decimal point.
  const std::pair<int64_t, std::string> cases[] = {{0, "0.00"},     {5, "0.005"},   {10, "0.01"},    {250, "0.25"},
                                                   {1234, "1.234"}, {1500, "1.50"}, {61000, "61.00"}};
  for (const auto& [ms, text] : cases) EXPECT_EQ(FormatSeconds(ms), text) << ms;
  EXPECT_EQ(FormatSeconds(1234, ","), "1,234");
}

TEST(ExportRun, WriteErrorsNameTheFileAndReplacementsKeepOldContentUntilDone) {
  ExportFixture f({Flat("a", "")});
  f.settings.exportDir = (f.temp.path() / "missing").string() + "/";
  const auto failed = f.Run();
  // The error quotes the full path it tried, followed by the system's message.
  EXPECT_EQ(failed.writeError, "Cannot create file \"" + f.settings.exportDir + "a.bmp\". No such file or directory");
  EXPECT_EQ(failed.exported, 0u);
  // replacing leaves no temporary files behind
  f.settings.exportDir = f.Out().string() + "/";
  f.settings.exportAlphas = false;
  // The second run replaces a.bmp, and the set check shows no temporary file is left beside it.
  f.Run();
  f.Run();
  EXPECT_EQ(FilesIn(f.Out()), (std::set<std::string>{"a.bmp"}));
}
