/*
 * Checks that JoinWarnings puts one warning per line, shows only the first twenty of a long batch
 * with a count of the rest, and shortens an overlong warning in its middle.
 */
#include <gtest/gtest.h>

#include "engine/core/WarningText.h"

using Names = std::vector<std::string>;

TEST(WarningText, OneBoxTellsABatchWithinTheScreen) {
  EXPECT_EQ(engine::JoinWarnings({"File a does not exists.", "File b does not exists."}),
            "File a does not exists.\nFile b does not exists.");

  Names many;
  for (int i = 0; i < 25; ++i) many.push_back("File " + std::to_string(i) + " does not exists.");
  const std::string text = engine::JoinWarnings(many);
  EXPECT_EQ(text.substr(0, text.find('\n')), "File 0 does not exists.");
  EXPECT_NE(text.find("File 19 does not exists.\n(5 more not shown)"), std::string::npos) << text;
  EXPECT_EQ(text.find("File 20 "), std::string::npos);

  // A long name keeps both ends and is cut between whole characters.
  std::string longName = "File ";
  for (int i = 0; i < 500; ++i) longName += "\xC3\xA9";
  longName += "/end.bin does not exists.";
  const std::string cut = engine::JoinWarnings({longName});
  // The extra 3 bytes leave room for the "..." put where the middle was cut.
  EXPECT_LE(cut.size(), engine::kMaxWarningBytes + 3);
  EXPECT_EQ(cut.substr(0, 7), "File \xC3\xA9");
  EXPECT_EQ(cut.substr(cut.size() - 25), "/end.bin does not exists.");
  const size_t dots = cut.find("...");
  ASSERT_NE(dots, std::string::npos);
  // Both neighbours of the dots are the whole two-byte pair, so the cut fell between pairs rather
  // than inside one.
  EXPECT_EQ(cut.substr(dots - 2, 2), "\xC3\xA9");
  EXPECT_EQ(cut.substr(dots + 3, 2), "\xC3\xA9");
}
