/*
 * Checks how CheckSettingsFiles judges the own settings file and the shared ones. A missing file
 * is no problem. A FIFO, a folder or a device is not read and is reported. The own file sets the
 * source: Usual when it is regular or missing, Defaults when it is some other kind of file. When
 * the own file is good but a shared one is not, the source is OwnFileOnly.
 */
#include "editor/core/SettingsSource.h"

#include <gtest/gtest.h>

#include "tests/common/StuckFifo.h"
#include "tests/common/TempDir.h"

using editor::SettingsSource;

TEST(SettingsSource, OnlyRegularFilesAreRead) {
  testutil::TempDir dir;
  // A FIFO with no writer blocks a plain open for reading; WasWaitedOn at the end shows whether
  // the check ever waited on it.
  testutil::StuckFifo fifo(dir / "fifo");
  testutil::WriteFile(dir / "own.conf", std::string("[Main]\n"));
  const std::string own = (dir / "own.conf").string();
  const std::string missing = (dir / "missing.conf").string();
  struct Case {
    std::string own;
    std::vector<std::string> shared;
    SettingsSource source;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {.own = own, .shared = {missing}, .source = SettingsSource::Usual, .problems = {}},
      {.own = missing, .shared = {missing}, .source = SettingsSource::Usual, .problems = {}},
      {.own = fifo.string(),
       .shared = {fifo.string()},
       .source = SettingsSource::Defaults,
       .problems = {"the settings file " + fifo.string() +
                    " is a FIFO, not a regular file; starting with the default settings, which are not stored"}},
      {.own = dir.path().string(), .shared = {}, .source = SettingsSource::Defaults, .problems = {"*"}},
      {.own = own,
       .shared = {missing, fifo.string(), "/dev/null"},
       .source = SettingsSource::OwnFileOnly,
       .problems = {"the shared settings file " + fifo.string() + " is a FIFO, not a regular file; it is not read",
                    "the shared settings file /dev/null is a character device, not a regular file; it is not read"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    const editor::SettingsCheck check = editor::CheckSettingsFiles(c.own, c.shared);
    EXPECT_EQ(check.source, c.source);
    ASSERT_EQ(check.problems.size(), c.problems.size());
    for (size_t i = 0; i < c.problems.size(); ++i) {
      // A "*" row checks only that one problem is reported, not its wording.
      if (c.problems[i] != "*") EXPECT_EQ(check.problems[i], c.problems[i]);
    }
  }
  EXPECT_FALSE(fifo.WasWaitedOn());
}
