/*
 * Checks SmbiosReader and the structure walk against images built by SmbiosImageBuilder. The
 * fixture keeps a 1 MiB physical-memory image in memory and an empty firmware-table folder. Each
 * Refreshed call writes the image to a file, builds a reader over both and calls RefreshData, so
 * any edit to the image or the folder between calls changes what the next reader sees. Structure
 * lists are compared as Summary strings. The last test compares them with what dmidecode reads
 * from a dump file of the same bytes.
 */
#include "sysdata/core/SmbiosReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

#include "sysdata/core/FileSource.h"
#include "tests/common/TempDir.h"
#include "tests/sysdata/SmbiosImageBuilder.h"

namespace {

using namespace smbiostest;
using sysdata::SmbiosEntryKind;
using sysdata::SmbiosOrigin;
using sysdata::SmbiosReader;

// 0x100000 bytes cover the legacy area up to 0xFFFFF and the table at 0xE8000, while 0x200000 lies
// past the end.
constexpr size_t kImageSize = 0x100000;

// "offset:type/handle/length" per structure, so that a mismatch shows the whole list.
std::string Summary(const std::vector<sysdata::SmbiosStructure>& list) {
  std::ostringstream out;
  for (const auto& s : list) {
    // The int casts keep the uint8_t fields printed as numbers rather than characters.
    out << s.offset << ":" << int(s.type) << "/" << s.handle << "/" << int(s.length) << (s.truncated ? "(truncated) " : " ");
  }
  return out.str();
}

std::string SampleSummary() {
  // Walks the sample with its own size as the length, giving four structures that end at
  // End-of-Table.
  return Summary(sysdata::WalkSmbiosStructures(SampleTable().data(), SampleTable().size(), SampleTable().size()));
}

// A physical-memory image file and a firmware-table folder, both empty at first.
class SmbiosReaderTest : public testing::Test {
 protected:
  SmbiosReaderTest() : image(kImageSize, 0) { std::filesystem::create_directory(tables()); }

  std::filesystem::path tables() const { return dir / "tables"; }
  SmbiosReader Refreshed() {
    // The image is rewritten on each call, so changes made since the previous reader take effect.
    testutil::WriteFile(dir / "mem.img", image);
    SmbiosReader reader(tables().string(), sysdata::FileSource::Opener((dir / "mem.img").string()));
    reader.RefreshData();
    return reader;
  }

  testutil::TempDir dir;
  Bytes image;
};

TEST_F(SmbiosReaderTest, FindsEntryPointsInTheLegacyAreaAtAnyBytePosition) {
  const Bytes table = SampleTable();
  const auto length = static_cast<uint16_t>(table.size());
  // at is where the builder's bytes start, and entryPointAddress is where the reader should say
  // the entry point starts. The two differ only for the lone _DMI_ case, whose text at 0xF0101
  // gives 0xF00F1, 16 bytes earlier. The case at 0xDFFF5 runs its 31 bytes 11 bytes into the
  // window at 0xE0000.
  struct Case {
    const char* name;
    size_t at;  // where the entry point text goes
    Bytes entry;
    SmbiosEntryKind kind;
    uint64_t entryPointAddress;
    std::string version;
  } cases[] = {
      {.name = "SMBIOS 2 at an odd address",
       .at = 0xF0013,
       .entry = EntryPoint2(0xE8000, length, 4, 2, 7),
       .kind = SmbiosEntryKind::Smbios2,
       .entryPointAddress = 0xF0013,
       .version = "2.7"},
      {.name = "SMBIOS 2 across the border of two 64 KiB windows",
       .at = 0xDFFF5,
       .entry = EntryPoint2(0xE8000, length, 4),
       .kind = SmbiosEntryKind::Smbios2,
       .entryPointAddress = 0xDFFF5,
       .version = "2.8"},
      {.name = "lone _DMI_: the entry point starts 16 bytes before it",
       .at = 0xF0101,
       .entry = LegacyEntryPoint(0xE8000, length, 4, 0x21),
       .kind = SmbiosEntryKind::Legacy,
       .entryPointAddress = 0xF00F1,
       .version = "2.1"},
      {.name = "SMBIOS 3 in the legacy area",
       .at = 0xF0020,
       .entry = EntryPoint3(0xE8000, 0x1000),
       .kind = SmbiosEntryKind::Smbios3,
       .entryPointAddress = 0xF0020,
       .version = "3.3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The image is cleared per case, so an entry point left from the previous case cannot be
    // found.
    std::fill(image.begin(), image.end(), 0);
    Put(image, 0xE8000, table);
    Put(image, c.at, c.entry);
    const SmbiosReader reader = Refreshed();
    ASSERT_TRUE(reader.EntryPointFound());
    EXPECT_EQ(reader.Origin(), SmbiosOrigin::LegacyScan);
    EXPECT_EQ(reader.EntryPoint()->kind, c.kind);
    EXPECT_EQ(reader.EntryPointAddress(), c.entryPointAddress);
    EXPECT_EQ(reader.SMBIOSVersion(), c.version);
    EXPECT_EQ(reader.TableAddress(), 0xE8000u);
    // An SMBIOS 3 entry point gives only a maximum size, so 0x1000 bytes are held although the
    // table is 135. The walk still stops at End-of-Table, so the summary matches.
    EXPECT_EQ(reader.TableBytes().size(), c.kind == SmbiosEntryKind::Smbios3 ? 0x1000u : table.size());
    EXPECT_EQ(Summary(reader.Structures()), SampleSummary());
  }
}

TEST_F(SmbiosReaderTest, AFullEntryPointWinsOverADmiTextInAnEarlierWindow) {
  Put(image, 0xE8000, SampleTable());
  // A bare _DMI_ text at 0xC4000 lies below the full entry point at 0xF0000, yet the reader must
  // report 0xF0000.
  Put(image, 0xC4000, {'_', 'D', 'M', 'I', '_', 0, 0x10, 0, 0, 0, 0, 0});  // text inside a video BIOS
  Put(image, 0xF0000, EntryPoint2(0xE8000, static_cast<uint16_t>(SampleTable().size()), 4));
  const SmbiosReader reader = Refreshed();
  EXPECT_EQ(reader.EntryPointAddress(), 0xF0000u);
  EXPECT_EQ(reader.Structures().size(), SampleStructureCount());
}

TEST_F(SmbiosReaderTest, TheKernelsCopyComesFirstAndHoldsTheTable) {
  const Bytes table = SampleTable();
  // Physical memory holds another entry point and garbage at the table's address.
  Put(image, 0xF0000, EntryPoint2(0xE0000, 0x40, 1));
  // The folder's entry point names address 0x7AE5F000 and size 0x2000, while the DMI file holds
  // the 135-byte sample. The reader takes the bytes from the file and the address and length from
  // the entry point.
  testutil::WriteFile(tables() / "smbios_entry_point", EntryPoint3(0x7AE5F000, 0x2000, 3, 2));
  testutil::WriteFile(tables() / "DMI", table);
  SmbiosReader reader = Refreshed();
  ASSERT_TRUE(reader.EntryPointFound());
  EXPECT_EQ(reader.Origin(), SmbiosOrigin::FirmwareTables);
  EXPECT_EQ(reader.EntryPoint()->kind, SmbiosEntryKind::Smbios3);
  // An entry point read from the folder has no memory address, so 0 is expected.
  EXPECT_EQ(reader.EntryPointAddress(), 0u);
  EXPECT_EQ(reader.TableAddress(), 0x7AE5F000u);  // the real address, although the bytes came from the file
  EXPECT_EQ(reader.TableLength(), 0x2000u);
  EXPECT_EQ(reader.SMBIOSVersion(), "3.2");
  EXPECT_EQ(reader.TableBytes(), table);
  EXPECT_EQ(Summary(reader.Structures()), SampleSummary());

  // Without the kernel's copy of the table, it is read where the entry point says.
  std::filesystem::remove(tables() / "DMI");
  // The entry point at 0xF0000 left in the image from above is passed over, as the FirmwareTables
  // origin shows.
  testutil::WriteFile(tables() / "smbios_entry_point", EntryPoint2(0xE8000, static_cast<uint16_t>(table.size()), 4));
  Put(image, 0xE8000, table);
  reader = Refreshed();
  EXPECT_EQ(reader.Origin(), SmbiosOrigin::FirmwareTables);
  EXPECT_EQ(reader.TableBytes(), table);
  EXPECT_EQ(Summary(reader.Structures()), SampleSummary());

  // ...and a table beyond the memory source is reported, not guessed.
  testutil::WriteFile(tables() / "smbios_entry_point", EntryPoint2(0x200000, 0x40, 1));
  reader = Refreshed();
  EXPECT_TRUE(reader.EntryPointFound());
  EXPECT_FALSE(reader.TableRead());
  // The address appears as eight hex digits, followed by the memory file's path.
  EXPECT_EQ(reader.TableError(),
            "Cannot read physical memory at 00200000: " + (dir / "mem.img").string() + " ends before this address");
  EXPECT_TRUE(reader.Structures().empty());
}

TEST_F(SmbiosReaderTest, NothingFoundOrNoTableIsNoError) {
  // No entry point anywhere, and an unreadable memory source.
  SmbiosReader none(tables().string(), sysdata::FileSource::Opener((dir / "missing").string()));
  // The folder is empty here and the memory file does not exist. The checks show the defaults:
  // address 0 and an empty version.
  none.RefreshData();
  EXPECT_FALSE(none.EntryPointFound());
  EXPECT_EQ(none.TableAddress(), 0u);
  EXPECT_EQ(none.SMBIOSVersion(), "");

  // Table address 0: no structures, even where address 0 holds some.
  Put(image, 0, SampleTable());
  // The image holds the sample at 0 too, so a reader that followed the address would find
  // structures.
  Put(image, 0xF0000, EntryPoint2(0, static_cast<uint16_t>(SampleTable().size()), 4));
  const SmbiosReader reader = Refreshed();
  EXPECT_TRUE(reader.EntryPointFound());
  EXPECT_FALSE(reader.TableRead());
  EXPECT_TRUE(reader.Structures().empty());
}

TEST(SmbiosStructureWalk, StopRules) {
  // bios is 26 bytes (length 18 plus "Orvane" and two zeros), system is 15 (length 8) and end is
  // 6. The offsets in the expected summaries add up from these sizes.
  const Bytes bios = Structure(0, 0, Bytes(14, 0), {"Orvane"});
  const Bytes system = Structure(1, 1, Bytes(4, 0), {"Board"});
  const Bytes end = Structure(127, 0x7F);
  const auto join = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  // A type 5 structure followed by a byte above 5 that is not a blank has no string set.
  const Bytes controller = {5, 6, 0x05, 0x00, 0x02, 0x03};
  const Bytes cache = Structure(7, 7, Bytes(4, 0), {"L1"});
  // Its length of 3 is under the 4-byte header.
  const Bytes brokenHeader = {1, 3, 0, 0, 0, 0};
  // Handles show as decimal, so {4, 26, 0, 4} is type 4, handle 0x0400 = 1024, length 26. With
  // bios at 0 and one stray zero after it, the next structure starts at 26 + 1 = 27.
  struct Case {
    const char* name;
    Bytes table;
    uint64_t length;  // from the entry point
    // In the type 11 case the first structure is 10 bytes (length 5, "OEM", two zeros). The
    // unterminated structure therefore starts at 10, with handle 0x0100 = 256.
    std::string summary;
  } cases[] = {
      {.name = "End-of-Table ends the walk before the length does",
       .table = join({bios, end, system}),
       .length = 1000,
       .summary = "0:0/0/18 26:127/127/4 "},
      {.name = "the length cuts a structure off: listed as truncated",
       .table = join({bios, system, end}),
       .length = bios.size() + 4,
       .summary = "0:0/0/18 26:1/1/8(truncated) "},
      {.name = "the held bytes end the walk",
       .table = join({bios, system}),
       .length = 1000,
       .summary = "0:0/0/18 26:1/1/8 "},
      {.name = "after type 0, a stray zero after the string set is skipped",
       .table = join({bios, Bytes{0}, system, end}),
       .length = 1000,
       .summary = "0:0/0/18 27:1/1/8 42:127/127/4 "},
      {.name = "a stray zero before a structure that the end cuts off",
       .table = join({bios, Bytes{0}, Bytes{4, 26, 0, 4}}),
       .length = 1000,
       .summary = "0:0/0/18 27:4/1024/26(truncated) "},
      {.name = "zero padding after type 0 is not read as structures",
       .table = join({bios, system, Bytes{0, 0}, cache, end}),
       .length = 1000,
       .summary = "0:0/0/18 26:1/1/8 "},
      {.name = "type 5 without a string set",
       .table = join({controller, cache, end}),
       .length = 1000,
       .summary = "0:5/5/6 6:7/7/8 18:127/127/4 "},
      {.name = "a header shorter than 4 bytes ends the walk",
       .table = join({system, brokenHeader, end}),
       .length = 1000,
       .summary = "0:1/1/8 "},
      {.name = "a header cut off by the end is not listed",
       .table = join({system, Bytes{4, 26}}),
       .length = 1000,
       .summary = "0:1/1/8 "},
      {.name = "a formatted area beyond the end is listed as truncated",
       .table = join({system, Bytes{4, 40, 0, 4}}),
       .length = 1000,
       .summary = "0:1/1/8 15:4/1024/40(truncated) "},
      {.name = "a string set without its end is listed as truncated",
       .table = join({Structure(11, 0x0B, {1}, {"OEM"}), Bytes{1, 8, 0, 1, 0, 0, 0, 0, 'x'}}),
       .length = 1000,
       .summary = "0:11/11/5 10:1/256/8(truncated) "},
      {.name = "an empty table", .table = {}, .length = 0, .summary = ""},
  };
  // The walk gets the bytes held and the entry point's length separately, so a case can make
  // either one shorter.
  for (const auto& c : cases) {
    EXPECT_EQ(Summary(sysdata::WalkSmbiosStructures(c.table.data(), c.table.size(), c.length)), c.summary) << c.name;
  }
}

TEST(SmbiosStructureWalk, TypeNamesAndListing) {
  EXPECT_EQ(sysdata::SmbiosTypeName(0), "BIOS Information");
  EXPECT_EQ(sysdata::SmbiosTypeName(27), "Cooling Device");
  EXPECT_EQ(sysdata::SmbiosTypeName(39), "System Power Supply");
  EXPECT_EQ(sysdata::SmbiosTypeName(43), "TPM Device");
  EXPECT_EQ(sysdata::SmbiosTypeName(47), "Unknown");
  EXPECT_EQ(sysdata::SmbiosTypeName(126), "Inactive");
  EXPECT_EQ(sysdata::SmbiosTypeName(127), "End-of-Table");
  EXPECT_EQ(sysdata::SmbiosTypeName(200), "Unknown");

  const Bytes table = SampleTable();
  // Offsets in the listing are eight hex digits, so 00000029 is the system structure at 41.
  EXPECT_EQ(sysdata::FormatSmbiosListing("2.8", table.size(),
                                         sysdata::WalkSmbiosStructures(table.data(), table.size(), table.size())),
            "SMBIOS 2.8 structure table: " + std::to_string(table.size()) +
                " bytes, 4 structures\n"
                "Offset    Type  Handle  Length  Name\n"
                "00000000     0  0x0000      18  BIOS Information\n"
                "00000029     1  0x0001      27  System Information\n"
                "00000061     4  0x0400      26  Processor Information\n"
                "00000081   127  0x7F00       4  End-of-Table\n");
  // Cut off inside the processor's string set.
  const std::string cut = sysdata::FormatSmbiosListing(
      "2.8", 0x81 - 2, sysdata::WalkSmbiosStructures(table.data(), table.size(), 0x81 - 2));
  // 0x81 - 2 = 127 lies inside the processor's string set, which runs from 0x61 + 26 = 123 to
  // 0x81. So three structures are listed and the last one is marked as truncated.
  EXPECT_NE(cut.find("3 structures\n"), std::string::npos) << cut;
  EXPECT_NE(cut.find("00000061     4  0x0400      26  Processor Information (truncated)\n"), std::string::npos) << cut;
}

// ---------------------------------------------------------------------------
// The structure list against dmidecode's reading of the same tables.

std::string CommandOutput(const std::string& command) {
  std::string out;
  // Reads the command's standard output until end of file, and returns an empty string if popen
  // fails.
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// "Handle 0x0400, DMI type 4, 26 bytes" lines as "type/handle/length",
// marked when dmidecode says the structure is cut off.
std::string DmidecodeList(const std::string& output) {
  std::istringstream in(output);
  std::string line, list;
  while (std::getline(in, line)) {
    unsigned handle, type, length;
    // sscanf returns 3 only when all three numbers parse. The handle is read as hex and printed in
    // decimal, as OurList does.
    if (std::sscanf(line.c_str(), "Handle 0x%x, DMI type %u, %u bytes", &handle, &type, &length) == 3) {
      list += std::to_string(type) + "/" + std::to_string(handle) + "/" + std::to_string(length) + " ";
    } else if (line.find("<TRUNCATED>") != std::string::npos && !list.empty()) {
      // Inserts the mark before the trailing space of the last entry, giving "4/1024/26(truncated)
      // " as OurList writes it.
      list.insert(list.size() - 1, "(truncated)");
    }
  }
  return list;
}

// Uses the same format as DmidecodeList, without offsets, so the two strings compare directly.
std::string OurList(const std::vector<sysdata::SmbiosStructure>& list) {
  std::string out;
  for (const auto& s : list) {
    out += std::to_string(s.type) + "/" + std::to_string(s.handle) + "/" + std::to_string(s.length) +
           (s.truncated ? "(truncated) " : " ");
  }
  return out;
}

TEST_F(SmbiosReaderTest, StructureListMatchesDmidecode) {
  const char* dmidecode = nullptr;
  for (const char* path : {"/usr/sbin/dmidecode", "/sbin/dmidecode", "/usr/bin/dmidecode"}) {
    // There is no break, so when several paths exist the last one is used.
    if (std::filesystem::exists(path)) dmidecode = path;
  }
  if (!dmidecode) GTEST_SKIP() << "dmidecode is not installed (Debian package dmidecode)";

  Bytes table = SampleTable();
  // More types, an inactive structure and one with many strings, before the end.
  table.resize(table.size() - 6);
  for (const Bytes& s : {Structure(17, 0x1100, Bytes(36, 0), {"DIMM 0", "BANK 0", "Orvane"}),
                         Structure(126, 0x7E00, Bytes(2, 0)), Structure(200, 0xC800, {1, 2, 3}, {"vendor"}),
                         Structure(127, 0x7F00)}) {
    table.insert(table.end(), s.begin(), s.end());
  }
  const size_t processor = 0x61;  // where the sample's processor structure starts
  // Two zeros of padding before the processor: one could pass for the stray zero of old tables.
  Bytes padded = table;
  // 0x61 is the processor's offset in the unpadded table, so both zeros sit between the system and
  // processor structures.
  padded.insert(padded.begin() + processor, {0, 0});
  // Cut inside the processor's formatted area, and inside its string set.
  const Bytes cutFormatted(table.begin(), table.begin() + processor + 10);
  // processor + 26 is where the string set starts, and two bytes further lands inside "CPU0".
  const Bytes cutStrings(table.begin(), table.begin() + processor + 26 + 2);
  const auto length = [](const Bytes& t) { return static_cast<uint16_t>(t.size()); };
  // BIOS, system, processor, 17, 126, 200 and End-of-Table.
  const uint16_t count = 7;
  struct Case {
    const char* name;
    Bytes table;
    Bytes entry;
  } cases[] = {
      {.name = "SMBIOS 2", .table = table, .entry = EntryPoint2(0xE8000, length(table), count)},
      {.name = "SMBIOS 3", .table = table, .entry = EntryPoint3(0xE8000, length(table))},
      {.name = "legacy", .table = table, .entry = LegacyEntryPoint(0xE8000, length(table), count)},
      {.name = "zero padding between structures", .table = padded, .entry = EntryPoint2(0xE8000, length(padded), count)},
      {.name = "a formatted area cut off",
       .table = cutFormatted,
       .entry = EntryPoint2(0xE8000, length(cutFormatted), count)},
      {.name = "a string set cut off", .table = cutStrings, .entry = EntryPoint3(0xE8000, length(cutStrings))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testutil::WriteFile(dir / "dump.bin", DumpBin(c.entry, c.table));
    const std::string theirs =
        DmidecodeList(CommandOutput(std::string(dmidecode) + " -u --from-dump " + (dir / "dump.bin").string() + " 2>&1"));
    // An empty list means dmidecode printed no handle lines, and comparing against that would
    // prove nothing.
    ASSERT_FALSE(theirs.empty());

    // The same entry point and table go to the firmware-table folder, so the reader reads the
    // bytes that dmidecode read from the dump.
    testutil::WriteFile(tables() / "smbios_entry_point", c.entry);
    testutil::WriteFile(tables() / "DMI", c.table);
    const SmbiosReader reader = Refreshed();
    EXPECT_EQ(OurList(reader.Structures()), theirs);
  }
}

}  // namespace
