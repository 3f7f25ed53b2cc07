#include <gtest/gtest.h>

#include "editor/core/FileLabelText.h"

using sysdata::PeVersionInfo;

TEST(FileLabelText, ThreeLinesFromTheVersionResourceOrTheTypeName) {
  PeVersionInfo release;
  release.hasVersionNumbers = true;
  release.major = 4;
  release.minor = 2;
  release.release = 7;
  release.build = 99;
  release.fileDescription = "Disk Tool";
  release.legalCopyright = "(c) Orvane";
  EXPECT_EQ(editor::FileLabelText(release, "DOS/Windows executable"), "Disk Tool\n4.2.7\n(c) Orvane");

  PeVersionInfo beta = release;
  beta.preRelease = true;
  // A description of spaces alone counts as blank, so the type name takes the first line.
  beta.fileDescription = "  ";
  EXPECT_EQ(editor::FileLabelText(beta, "DOS/Windows executable"), "DOS/Windows executable\n4.2.7 BETA 99\n(c) Orvane");

  EXPECT_EQ(editor::FileLabelText(std::nullopt, "plain text document"), "plain text document\n\n");
}
