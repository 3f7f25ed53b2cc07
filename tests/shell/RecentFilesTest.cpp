/*
 * Checks RecentFiles, a bounded list of opened files kept newest first, and the text helpers that
 * caption and encode its entries. Opened adds names oldest first into a ten-entry list and
 * FileNames reads them back, so expected vectors run newest first. Other cases cover the limits
 * and the Click callback, during which adds are held back. They also cover Save and Load round
 * trips through StoredValue pairs named Count, MaxFiles and H<n>. DecodeRecentEntry is checked on
 * single stored texts, including texts it must reject.
 */
#include <gtest/gtest.h>

#include "shell/core/RecentEntryText.h"
#include "shell/core/RecentFiles.h"

using shell::RecentEntry;
using shell::RecentFiles;
using shell::StoredValue;
using Names = std::vector<std::string>;

namespace {

// Keeps only the names, in the list's own order, which is newest first.
Names FileNames(const RecentFiles& list) {
  Names names;
  for (const RecentEntry& e : list.Entries()) names.push_back(e.fileName);
  return names;
}

// Each add goes on top, so the last name given ends up first; the limit of 10 is what the
// eleventh-file test relies on.
RecentFiles Opened(const Names& inOrder) {
  RecentFiles list(10);
  for (const std::string& n : inOrder) list.AddFile(n);
  return list;
}

}  // namespace

TEST(RecentFiles, AnEleventhFileDropsTheOldest) {
  // Eleven adds into a ten-entry list: /0, added first and so oldest, is the one that falls off.
  RecentFiles list = Opened({"/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10"});
  EXPECT_EQ(FileNames(list), (Names{"/10", "/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2", "/1"}));
}

TEST(RecentFiles, CaptionsHaveAcceleratorsUpToEight) {
  // The index is zero-based and the shown number one-based; only indexes 0 to 7 get an ampersand,
  // so index 8 shows a plain 9.
  EXPECT_EQ(shell::RecentCaption(0, "/a"), "&1 /a");
  EXPECT_EQ(shell::RecentCaption(7, "/a"), "&8 /a");
  EXPECT_EQ(shell::RecentCaption(8, "/a"), "9 /a");
  EXPECT_EQ(shell::RecentCaption(9, "/a"), "10 /a");
}

TEST(RecentFiles, NamesThatDifferInCaseAreTwoFiles) {
  // Matching is by exact bytes: /data/a.bin, added last, is a new entry on top and does not move
  // /data/A.bin.
  RecentFiles list = Opened({"/data/A.bin", "/data/b.bin", "/data/a.bin"});
  EXPECT_EQ(FileNames(list), (Names{"/data/a.bin", "/data/b.bin", "/data/A.bin"}));
  // Re-adding the exact name with data and a number moves it to the front and replaces its stored
  // data, without adding a second entry.
  list.AddFile("/data/A.bin", "note", 7);
  EXPECT_EQ(FileNames(list), (Names{"/data/A.bin", "/data/a.bin", "/data/b.bin"})) << "an exact match moves up";
  EXPECT_EQ(list.Entries().front(), (RecentEntry{"/data/A.bin", "note", 7})) << "and takes the new data";
}

TEST(RecentFiles, LimitsZeroAndNone) {
  // A limit of zero keeps nothing, even right after an add.
  RecentFiles none(0);
  none.AddFile("/a");
  EXPECT_TRUE(none.Entries().empty());
  // kNoLimit keeps all 30 adds, well past the 10 used elsewhere.
  RecentFiles unlimited(RecentFiles::kNoLimit);
  for (int i = 0; i < 30; ++i) unlimited.AddFile("/" + std::to_string(i));
  EXPECT_EQ(unlimited.Entries().size(), 30u);
}

TEST(RecentFiles, AClickMovesTheEntryFirstButWhatIsSavedDuringItKeepsTheOldOrder) {
  // The list now reads /1, /2, /3, /4, /5, so index 4 is /5, the oldest.
  RecentFiles list = Opened({"/5", "/4", "/3", "/2", "/1"});
  std::vector<StoredValue> savedDuringClick;
  // The handler gets the clicked entry and a flag it may set to ask for deletion; here it reopens
  // the file and saves while the click is still running.
  list.Click(4, [&](const RecentEntry& entry, bool&) {
    EXPECT_EQ(entry.fileName, "/5");
    list.AddFile(entry.fileName);  // what opening the file does; blocked here
    savedDuringClick = list.Save();
  });
  // Once the handler returns, the click has moved /5 to the front.
  EXPECT_EQ(FileNames(list), (Names{"/5", "/1", "/2", "/3", "/4"}));
  // Seven values: Count, MaxFiles, and H0 to H4 for the five entries.
  ASSERT_EQ(savedDuringClick.size(), 7u);
  // H4, the last slot, still holds /5 with empty data, because the save inside the handler sees
  // the order from before the click.
  EXPECT_EQ(savedDuringClick[6], (StoredValue{"H4", "/5\b"})) << "stored fifth until the next save";
  list.AddFile("/6");
  EXPECT_EQ(FileNames(list), (Names{"/6", "/5", "/1", "/2", "/3", "/4"})) << "adding works again after the click";
}

TEST(RecentFiles, AClickThatAsksForDeletionRemovesTheEntry) {
  RecentFiles list = Opened({"/a", "/b"});
  // Index 0 is /b, the newest, so setting canDelete leaves only /a.
  list.Click(0, [](const RecentEntry&, bool& canDelete) { canDelete = true; });
  EXPECT_EQ(FileNames(list), Names{"/a"});
  // An exception from the handler passes out of Click unchanged.
  EXPECT_THROW(list.Click(0, [](const RecentEntry&, bool&) { throw std::runtime_error("x"); }), std::runtime_error);
  list.AddFile("/c");
  EXPECT_EQ(FileNames(list), (Names{"/c", "/a"})) << "a failing handler does not leave adding blocked";
}

TEST(RecentFiles, SavesAndLoadsTheSameList) {
  RecentFiles list(10);
  // The name holds a bar and digits and has empty data; the stored form must not read back as the
  // name /x with the number 12.
  list.AddFile("/x|12", "", 0);
  list.AddFile("/y", "data", 42);
  const std::vector<StoredValue> values = list.Save();
  // Each stored text is the name, then \b, then the data, and |number only when the number is
  // nonzero; H0 holds the newest entry, and the \b after /x|12 keeps its |12 in the name.
  EXPECT_EQ(values, (std::vector<StoredValue>{
                        {"Count", "2"}, {"MaxFiles", "10"}, {"H0", "/y\bdata|42"}, {"H1", "/x|12\b"}}));
  RecentFiles loaded(10);
  loaded.Load(values);
  // Loading the saved values gives equal entries in the same order.
  EXPECT_EQ(loaded.Entries(), list.Entries());
}

// The settings hold text: a name that is not UTF-8 is stored as a file: URI
// and comes back as the same bytes, so reopening it finds its entry.
TEST(RecentFiles, NamesThatAreNotUtf8SurviveTheStore) {
  RecentFiles list(10);
  list.AddFile("/plain/caf\xC3\xA9.bin");
  list.AddFile("/latin1/caf\xE9 100%.bin", "", 7);
  list.AddFile("file:/looks-like-a-uri");
  const std::vector<StoredValue> values = list.Save();
  // Count, MaxFiles and three entries, the oldest last.
  ASSERT_EQ(values.size(), 5u);
  // A name that itself starts with file: is escaped too, so Load cannot take it for a URI; with no
  // leading slash it gets the relative file: form, its colon escaped as %3A.
  EXPECT_EQ(values[2].text, "file:file%3A/looks-like-a-uri\b");
  EXPECT_EQ(values[3].text, "file:///latin1/caf%E9%20100%25.bin\b|7");
  EXPECT_EQ(values[4].text, "/plain/caf\xC3\xA9.bin\b") << "valid UTF-8 stays as older versions wrote it";
  RecentFiles loaded(10);
  loaded.Load(values);
  EXPECT_EQ(loaded.Entries(), list.Entries());
  // The decoded name must match the stored entry byte for byte, so re-adding it moves that entry
  // and the count stays at three.
  loaded.AddFile("/latin1/caf\xE9 100%.bin");
  EXPECT_EQ(loaded.Entries().size(), 3u);
}

TEST(RecentFiles, LoadOrdersByTheNumberNotByTheName) {
  std::vector<StoredValue> values{{"Count", "12"}, {"MaxFiles", "20"}};
  // As the settings list them: alphabetically.
  for (const char* n : {"0", "1", "10", "11", "2", "3", "4", "5", "6", "7", "8", "9"}) {
    values.push_back({std::string("H") + n, std::string("/f") + n + "\b"});
  }
  // The list is built with 10, but the stored MaxFiles of 20 replaces it, so all twelve entries
  // fit.
  RecentFiles list(10);
  list.Load(values);
  EXPECT_EQ(list.MaxItems(), 20);
  // Entries are ordered by the number after H, so H10 comes after H9 and not after H1.
  EXPECT_EQ(FileNames(list),
            (Names{"/f0", "/f1", "/f2", "/f3", "/f4", "/f5", "/f6", "/f7", "/f8", "/f9", "/f10", "/f11"}));
}

// One stored text, whether DecodeRecentEntry should accept it, and the entry it should produce if
// so; name becomes the test's suffix.
struct DecodeCase {
  const char* name;
  std::string text;
  bool sane;
  RecentEntry expected;
};

class RecentEntryDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(RecentEntryDecode, SplitsNameDataAndNumber) {
  RecentEntry entry;
  // The return value says whether the text was acceptable; the entry is compared only when it was.
  EXPECT_EQ(shell::DecodeRecentEntry(GetParam().text, entry), GetParam().sane);
  if (GetParam().sane) {
    EXPECT_EQ(entry, GetParam().expected);
  }
}

// The cases pin down these rules. With no separator, a trailing |digits still counts as the
// number, and a number too large stays in the data as text. An empty name, or a control character
// in the name, rejects the text, while control characters in the data are dropped. file: URIs, in
// either letter case, are unescaped to raw bytes, but one with a host, an escaped zero byte or an
// escaped control byte is rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecentEntryDecode,
    ::testing::Values(
        DecodeCase{.name = "Plain", .text = "/a.bin\b", .sane = true, .expected = {"/a.bin", "", 0}},
        DecodeCase{.name = "NoSeparator", .text = "/a.bin", .sane = true, .expected = {"/a.bin", "", 0}},
        DecodeCase{.name = "DataAndNumber", .text = "/a\bnote|17", .sane = true, .expected = {"/a", "note", 17}},
        DecodeCase{.name = "BarInName", .text = "/x|y/a.bin\b", .sane = true, .expected = {"/x|y/a.bin", "", 0}},
        DecodeCase{.name = "BarDigitsInNameNoSeparator", .text = "/a|12", .sane = true, .expected = {"/a", "", 12}},
        DecodeCase{.name = "NumberTooBigStaysText", .text = "/a\b|99999999999", .sane = true,
                   .expected = {"/a", "|99999999999", 0}},
        DecodeCase{.name = "EmptyName", .text = "\bdata", .sane = false, .expected = {}},
        DecodeCase{.name = "ControlInName", .text = "/a\nb\b", .sane = false, .expected = {}},
        DecodeCase{.name = "ControlInData", .text = "/a\bx\ty\x01", .sane = true, .expected = {"/a", "xy", 0}},
        DecodeCase{.name = "UriName", .text = "file:///caf%E9%7C1\bnote|3", .sane = true,
                   .expected = {"/caf\xE9|1", "note", 3}},
        DecodeCase{.name = "UriRelative", .text = "FILE:rel%E9\b", .sane = true, .expected = {"rel\xE9", "", 0}},
        DecodeCase{.name = "UriOtherHost", .text = "file://host/a\b", .sane = false, .expected = {}},
        DecodeCase{.name = "UriZeroByte", .text = "file:///a%00b\b", .sane = false, .expected = {}},
        DecodeCase{.name = "UriControlByte", .text = "file:///a%0Ab\b", .sane = false, .expected = {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecentFiles, HostileStoredValuesLoadAsFarAsTheyAreSane) {
  // Count is matched without regard to case. H00001 reads as 1 and the overlong number sorts last.
  // Keys that are not H plus digits are ignored. The empty name in H3 and the bell character in H4
  // are skipped, and H5 repeats /first, so it adds nothing.
  std::vector<StoredValue> values{
      {"count", "3"},  // any case
      {"MaxFiles", "99999999999999999999999"},
      {"H2", "/third\b"},
      {"H0", "/first\b"},
      {"H00001", "/second\b"},
      {"H99999999999999999999999999", "/last\b"},
      {"Hx", "/not-an-entry\b"},
      {"Default", "/default\b"},
      {"H3", "\b"},
      {"H4", "/bad\x07name\b"},
      {"H5", "/first\b"},
  };
  RecentFiles list(10);
  list.Load(values);
  EXPECT_EQ(list.MaxItems(), 10) << "an insane limit keeps the program's";
  EXPECT_EQ(FileNames(list), (Names{"/first", "/second", "/third", "/last"}));

  // A Count that is not a positive whole number makes Load take no entries, even with a good H0.
  for (const char* count : {"abc", "-1", "0", "", "1e3"}) {
    RecentFiles gated(10);
    gated.Load({{"Count", count}, {"H0", "/a\b"}});
    EXPECT_TRUE(gated.Entries().empty()) << count;
  }
  RecentFiles negative(10);
  // A negative MaxFiles is ignored just like an overflowing one, keeping the constructor's 10.
  negative.Load({{"Count", "1"}, {"MaxFiles", "-1"}, {"H0", "/a\b"}});
  EXPECT_EQ(negative.MaxItems(), 10);

  // Count 1 does not cap the load; the usable MaxFiles of 5 does, out of 5000 entries written
  // without the \b separator.
  std::vector<StoredValue> flood{{"Count", "1"}, {"MaxFiles", "5"}};
  for (int i = 0; i < 5000; ++i) flood.push_back({"H" + std::to_string(i), "/f" + std::to_string(i)});
  RecentFiles capped(10);
  capped.Load(flood);
  EXPECT_EQ(FileNames(capped), (Names{"/f0", "/f1", "/f2", "/f3", "/f4"})) << "no more than the list may hold";
}
