/*
 * Tests the desktop file association. InstallFileAssociation writes a MIME package and a desktop
 * entry under the data folder and points mimeapps.list in the config folder at it. It returns the
 * refresh commands for the caller to run. The list editing and Exec quoting are also checked on
 * their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "tests/common/TempDir.h"
#include "txdview/core/FileAssociation.h"
#include "txdview/core/TxdErrors.h"

using namespace txdview;
namespace fs = std::filesystem;

namespace {
std::string Text(const fs::path& p) {
  const auto bytes = testutil::ReadFile(p);
  return std::string(bytes.begin(), bytes.end());
}
}  // namespace

TEST(FileAssociation, InstallsMimeTypeDesktopEntryAndDefaultHandler) {
  testutil::TempDir temp;
  const AssociationFolders folders{(temp.path() / "data").string(), (temp.path() / "config").string()};
  fs::create_directories(temp.path() / "config");
  testutil::WriteFile(temp.path() / "config" / "mimeapps.list",
                      std::string("[Default Applications]\ntext/plain=editor.desktop;\napplication/x-gta-txd=other.desktop;\n"
                                  "[Added Associations]\nimage/png=viewer.desktop;\n"));
  // The path with a space checks that Exec quotes it.
  const auto refresh = InstallFileAssociation(folders, "/opt/my apps/texpeek");

  const std::string mime = Text(temp.path() / "data/mime/packages/texpeek-txd.xml");
  EXPECT_NE(mime.find("<glob pattern=\"*.txd\"/>"), std::string::npos);
  EXPECT_NE(mime.find("type=\"application/x-gta-txd\""), std::string::npos);
  const std::string desktop = Text(temp.path() / "data/applications/texpeek.desktop");
  EXPECT_NE(desktop.find("Exec=\"/opt/my apps/texpeek\" %f\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("MimeType=application/x-gta-txd;\n"), std::string::npos);
  // Only the txd line changes in place; other lines and sections are kept byte for byte.
  EXPECT_EQ(Text(temp.path() / "config/mimeapps.list"),
            "[Default Applications]\ntext/plain=editor.desktop;\napplication/x-gta-txd=texpeek.desktop;\n"
            "[Added Associations]\nimage/png=viewer.desktop;\n");
  ASSERT_EQ(refresh.size(), 2u);
  EXPECT_EQ(refresh[0], (std::vector<std::string>{"update-mime-database", (temp.path() / "data/mime").string()}));

  // registering again changes nothing
  InstallFileAssociation(folders, "/opt/my apps/texpeek");
  // The first and last match coincide, so a second install adds no duplicate line.
  EXPECT_EQ(Text(temp.path() / "config/mimeapps.list").find("texpeek.desktop"),
            Text(temp.path() / "config/mimeapps.list").rfind("texpeek.desktop"));
}

TEST(FileAssociation, DefaultHandlerSectionIsAddedWhenMissing) {
  EXPECT_EQ(WithDefaultHandler(""), "[Default Applications]\napplication/x-gta-txd=texpeek.desktop;\n");
  // A missing section is appended after the existing text, and a newline is first added to a last
  // line without one.
  EXPECT_EQ(WithDefaultHandler("[Added Associations]\na=b;"),
            "[Added Associations]\na=b;\n[Default Applications]\napplication/x-gta-txd=texpeek.desktop;\n");
}

TEST(FileAssociation, ExecArgumentsAreQuotedAndEscaped) {
  // inside quotes ", `, $ and \ are escaped, then every \ again for the string value; % doubles
  EXPECT_EQ(QuoteExecArgument("/usr/bin/texpeek"), "\"/usr/bin/texpeek\"");
  // Traced: $ becomes \$ and then \\$, a quote becomes \\", a backslash becomes four, and %
  // becomes %%.
  EXPECT_EQ(QuoteExecArgument("/a $b\"c\\d%e"), "\"/a \\\\$b\\\\\"c\\\\\\\\d%%e\"");
}

// The user's list is read whole before it is written back; a pipe in its
// place would block the reading for good.
TEST(FileAssociation, APipeInPlaceOfTheListIsRefusedNotWaitedOn) {
  testutil::TempDir temp;
  const AssociationFolders folders{(temp.path() / "data").string(), (temp.path() / "config").string()};
  fs::create_directories(temp.path() / "config");
  const fs::path list = temp.path() / "config" / "mimeapps.list";
  // A FIFO stands where the list file goes. Opening it throws EFOpenError and leaves the FIFO in
  // place.
  ASSERT_EQ(mkfifo(list.c_str(), 0600), 0);
  EXPECT_THROW(InstallFileAssociation(folders, "/usr/bin/texpeek"), EFOpenError);
  EXPECT_TRUE(fs::is_fifo(list));
}
