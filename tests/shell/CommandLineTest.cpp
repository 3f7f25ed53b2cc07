#include <gtest/gtest.h>

#include <set>

#include "shell/core/CommandLine.h"
#include "shell/core/WindowTiling.h"

using shell::JoinCommandLine;
using Names = std::vector<std::string>;

namespace {

struct JoinCase {
  const char* name;
  Names args;
  Names expected;
};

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
  EXPECT_EQ(shell::TileStripes(3, {10, 20, 300, 100}, TileDirection::Horizontal),
            (std::vector<TileRect>{{10, 20, 300, 33}, {10, 53, 300, 33}, {10, 86, 300, 34}}));
  EXPECT_EQ(shell::TileStripes(2, {0, 0, 101, 50}, TileDirection::Vertical),
            (std::vector<TileRect>{{0, 0, 50, 50}, {50, 0, 51, 50}}));
}
