/*
 * Checks how JoinCommandLine rebuilds file names from arguments that were split at blanks. It asks
 * an exists callback which joined texts name files, and passes unmatched words on so they can be
 * reported. A table of cases drives one parameterised test, and two more tests bound how much text
 * is tried on long or blank-filled command lines. TileStripes and AbsoluteArguments get small
 * checks of their own.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "shell/core/CommandLine.h"
#include "shell/core/WindowTiling.h"

using shell::JoinCommandLine;
using Names = std::vector<std::string>;

namespace {

// One table row: name becomes the instance's test name, args is the raw argument list and expected
// is what JoinCommandLine must return.
struct JoinCase {
  const char* name;
  Names args;
  Names expected;
};

// The only names the exists callbacks accept; two contain a blank, so joining split words is the
// only way to reach them.
const std::set<std::string> kFiles = {"/data/My Files/a.bin", "/x.bin", "/y.bin", "b c.bin", "d.bin"};

}  // namespace

class CommandLineJoin : public ::testing::TestWithParam<JoinCase> {};

TEST_P(CommandLineJoin, OpensWhatTheArgumentsName) {
  const auto exists = [](const std::string& n) { return kFiles.count(n) > 0; };
  EXPECT_EQ(JoinCommandLine(GetParam().args, exists), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineJoin,
    ::testing::Values(
        JoinCase{"none", {}, {}},
        JoinCase{"plain", {"/x.bin", "/y.bin"}, {"/x.bin", "/y.bin"}},
        JoinCase{"quotedBlank", {"/data/My Files/a.bin"}, {"/data/My Files/a.bin"}},
        JoinCase{"unquotedBlankJoins", {"/data/My", "Files/a.bin", "/x.bin"}, {"/data/My Files/a.bin", "/x.bin"}},
        // Unmatched text no longer spoils the next argument; it is passed on to be reported.
        JoinCase{"missingThenExisting", {"missing.bin", "/x.bin"}, {"missing.bin", "/x.bin"}},
        JoinCase{"missingAtEnd", {"/x.bin", "gone", "too"}, {"/x.bin", "gone too"}},
        JoinCase{"joinWinsOverSingle", {"b", "c.bin", "d.bin"}, {"b c.bin", "d.bin"}},
        JoinCase{"pendingBeforeJoined", {"nope", "b", "c.bin"}, {"nope", "b c.bin"}},
        JoinCase{"blankArgumentsTrimmed", {"  /x.bin  "}, {"/x.bin"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowTiling, StripesFillTheAreaExactly) {
  using shell::TileDirection;
  using shell::TileRect;
  EXPECT_TRUE(shell::TileStripes(0, {0, 0, 100, 100}, TileDirection::Horizontal).empty());
  // A height of 100 split three ways gives 33, 33 and the remainder 34, with tops at 20, 53 and
  // 86.
  EXPECT_EQ(shell::TileStripes(3, {10, 20, 300, 100}, TileDirection::Horizontal),
            (std::vector<TileRect>{{10, 20, 300, 33}, {10, 53, 300, 33}, {10, 86, 300, 34}}));
  // A width of 101 split two ways gives 50 and 51, and the last stripe takes the odd pixel.
  EXPECT_EQ(shell::TileStripes(2, {0, 0, 101, 50}, TileDirection::Vertical),
            (std::vector<TileRect>{{0, 0, 50, 50}, {50, 0, 51, 50}}));
}

TEST(CommandLineJoin, ALongCommandLineTriesNoTextLongerThanANameCanBe) {
  // Thousands of words that name nothing, then a file: each word is joined
  // with the ones before it, but only as far back as a name can reach.
  Names args(3000, "word");
  args.push_back("/x.bin");
  size_t longest = 0;
  size_t tries = 0;
  // Counts every lookup and keeps the longest text looked up, so the test can bound both.
  const auto exists = [&](const std::string& n) {
    longest = std::max(longest, n.size());
    ++tries;
    return kFiles.count(n) > 0;
  };
  const Names names = JoinCommandLine(args, exists);
  ASSERT_EQ(names.size(), 2u);
  // 3000 four-letter words with 2999 blanks between them make 12000 + 2999 = 14999 characters.
  EXPECT_EQ(names[0].size(), 3000 * 5 - 1) << "the words are passed on to be reported";
  EXPECT_EQ(names[1], "/x.bin");
  EXPECT_LT(longest, size_t{PATH_MAX});
  EXPECT_LT(tries, args.size() * PATH_MAX / 5);

  // Blank arguments add nothing to try, however many there are.
  Names blanks(100000, " ");
  blanks.push_back("/y.bin");
  tries = 0;
  EXPECT_EQ(JoinCommandLine(blanks, exists), Names{"/y.bin"});
  // Only "/y.bin" reaches the callback, so blank arguments are never tried alone or inside a join.
  EXPECT_EQ(tries, 1u);
}

TEST(CommandLineJoin, ANameReachingOverThePathLimitIsStillFoundByItsEnd) {
  // Leading blanks do not count: "   /x.bin" trims to a short name.
  Names args(10, "w");
  // PATH_MAX blanks followed by the name make an argument longer than the limit before it is
  // trimmed.
  args.push_back(std::string(PATH_MAX, ' ') + "/x.bin");
  const auto exists = [](const std::string& n) { return kFiles.count(n) > 0; };
  const Names names = JoinCommandLine(args, exists);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1], "/x.bin");
}

TEST(AbsoluteArguments, RelativeNamesGetTheStartingFolderByteForByte) {
  // The empty argument is dropped and the absolute name is kept. The non-UTF-8 byte and the
  // leading dash are joined to the folder unchanged.
  EXPECT_EQ(shell::AbsoluteArguments({"a.bin", "/x.bin", "", "caf\xE9.bin", "-reverse"}, "/home/u"),
            (Names{"/home/u/a.bin", "/x.bin", "/home/u/caf\xE9.bin", "/home/u/-reverse"}));
  // With the root folder as the start, a single slash separates it from the name.
  EXPECT_EQ(shell::AbsoluteArguments({"a"}, "/"), Names{"/a"});
}
