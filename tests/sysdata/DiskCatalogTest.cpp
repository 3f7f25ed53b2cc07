/*
 * Builds a fake sysfs tree with image-file device nodes in a temporary directory and points
 * DiskCatalog at it. It then checks the disk tree text, single disk facts, sector reads and dumps,
 * and the error text of failing reads. The fixture adds each disk before its partitions, because
 * partition nodes are cut from the disk's image. The last two tests read partition tables straight
 * from in-memory images through MemorySource, and check the kind and file-system names chosen from
 * type bytes and partition numbers.
 */
#include "sysdata/core/DiskCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sysdata/core/DiskTreeText.h"
#include "sysdata/core/MemorySource.h"
#include "tests/common/ErrorText.h"
#include "tests/common/TempDir.h"
#include "tests/sysdata/DiskImageBuilder.h"

namespace {

using disktest::FakeSysfs;
using sysdata::DiskCatalog;
using testutil::ErrorOf;

const char* const kEfiSystem = "C12A7328-F81F-11D2-BA4B-00A0C93EC93B";
const char* const kLinuxData = "0FC63DAF-8483-4772-8E79-3D69D8477DE4";
// No name is known for this type, so the tree expects the GUID itself.
const char* const kOddType = "12345678-9ABC-DEF0-1234-56789ABCDEF0";

// Disks of each kind, as a machine's sysfs shows them.
class DiskCatalogTest : public testing::Test {
 protected:
  DiskCatalogTest() : sys(dir.path()) {
    // sda holds a Linux primary at 2048, an extended slot over the last 10240 sectors, and an NTFS
    // and a swap logical partition, each one sector after its EBR.
    sda = disktest::MbrImage(20480, {{0x83, 2048, 8192}, {0x05, 10240, 10240}},
                             {{0x07, 10241, 4095}, {0x82, 14337, 6143}});
    sys.AddDisk({.name = "sda", .model = "ST1", .sectors = 20480, .removable = false, .scsiType = "0", .backingFile = ""}, sda);
    sys.AddPartition("sda", "sda1", 1, 2048, 8192);
    // sysfs gives the extended partition only 2 sectors, yet the tree expects 5 MB, which is the
    // 10240 sectors of its table entry.
    sys.AddPartition("sda", "sda2", 2, 10240, 2);
    sys.AddPartition("sda", "sda5", 5, 10241, 4095);
    sys.AddPartition("sda", "sda6", 6, 14337, 6143);
    // sdb has no image and so no partitions. sdc reports 0 sectors and shows no size.
    sys.AddDisk({.name = "sdb", .model = "USB Flash Disk", .sectors = 4096, .removable = true, .scsiType = "0", .backingFile = ""});
    sys.AddDisk({.name = "sdc", .model = "Card Reader", .sectors = 0, .removable = true, .scsiType = "0", .backingFile = ""});
    // SCSI type 5 expects image 2 and kind CdRom. Type 1 on st0 expects image 3.
    sys.AddDisk({.name = "sr0", .model = "DVD-RW DRIVE", .sectors = 1433600, .removable = true, .scsiType = "5", .backingFile = ""});
    sys.AddDisk({.name = "st0", .model = "ULTRIUM 8", .sectors = 0, .removable = false, .scsiType = "1", .backingFile = ""});
    // The second GPT entry is left unused, so the partitions are numbered 1, 3 and 4.
    sys.AddDisk({.name = "nvme0n1", .model = "Fast NVMe 1TB", .sectors = 8192, .removable = false, .scsiType = "", .backingFile = ""},
                disktest::GptImage(8192, {{kEfiSystem, 34, 2081}, {}, {kLinuxData, 2082, 6000}, {kOddType, 6001, 8000}}));
    sys.AddPartition("nvme0n1", "nvme0n1p1", 1, 34, 2048);
    sys.AddPartition("nvme0n1", "nvme0n1p3", 3, 2082, 3919);
    // 6001..8000 is 2000 sectors, less than 1 MB, so the tree shows 0 MB.
    sys.AddPartition("nvme0n1", "nvme0n1p4", 4, 6001, 2000);
    // No model and no device node: listed by name, its partition without a kind.
    sys.AddDisk({.name = "vda", .model = "", .sectors = 2097152, .removable = false, .scsiType = "", .backingFile = ""});
    sys.AddPartition("vda", "vda1", 1, 2048, 2095104);
    // The backing path is shown as written, space included.
    sys.AddDisk({.name = "loop0", .model = "", .sectors = 16384, .removable = false, .scsiType = "", .backingFile = "/srv/images/disk one.img"});
    // With size 0 and no backing file, the expected tree has no loop1 line.
    sys.AddDisk({.name = "loop1", .model = "", .sectors = 0, .removable = false, .scsiType = "", .backingFile = ""});  // nothing attached
  }

  // A new catalog is built on each call, so it sees anything the test has added to the fake tree.
  // RefreshData fills it before Disks is read.
  DiskCatalog Catalog() const {
    DiskCatalog catalog(sys.Sysfs(), sys.Devices());
    catalog.RefreshData();
    return catalog;
  }

  // Declared before sys so that it already exists when sys's constructor takes its path.
  testutil::TempDir dir;
  FakeSysfs sys;
  // The raw sda image, kept to compare reads and dumps against.
  disktest::Bytes sda;
};

// The tree as the dialog shows it: "[image] text", partitions indented.
std::string Tree(const DiskCatalog& catalog) {
  // Writes one line per disk with its image number, then one indented line per partition.
  std::string out;
  for (const auto& disk : catalog.Disks()) {
    out += "[" + std::to_string(static_cast<int>(sysdata::DiskImageOf(disk))) + "] " + sysdata::DiskNodeText(disk) + "\n";
    for (const auto& part : disk.partitions) out += "    " + sysdata::PartitionNodeText(disk, part) + "\n";
  }
  return out;
}

TEST_F(DiskCatalogTest, ListsDisksPartitionsAndLoopDevices) {
  // Disks are listed in sorted device-name order, not in the order they were added. Sizes are
  // sectors*512 in whole MB, so 1433600 sectors show as 700 MB.
  EXPECT_EQ(Tree(Catalog()),
            "[1] loop0 (8 MB), backed by /srv/images/disk one.img\n"
            "[1] Fast NVMe 1TB (4 MB)\n"
            "    nvme0n1p1: (GPT EFI System - 1 MB)\n"
            "    nvme0n1p3: (GPT Linux filesystem - 1 MB)\n"
            "    nvme0n1p4: (GPT 12345678-9ABC-DEF0-1234-56789ABCDEF0 - 0 MB)\n"
            "[1] ST1 (10 MB)\n"
            "    sda1: (Primary Linux - 4 MB)\n"
            "    sda2: (Extended Unknown - 5 MB)\n"
            "    sda5: (Logical NTFS - 1 MB)\n"
            "    sda6: (Logical Linux swap - 2 MB)\n"
            "[0] USB Flash Disk (2 MB)\n"
            "[0] Card Reader\n"
            "[2] DVD-RW DRIVE (700 MB)\n"
            "[3] ULTRIUM 8\n"
            "[1] vda (1024 MB)\n"
            "    vda1:\n");
}

TEST_F(DiskCatalogTest, DiskFacts) {
  const DiskCatalog catalog = Catalog();
  const auto find = [&](const std::string& name) {
    for (const auto& d : catalog.Disks())
      if (d.name == name) return d;
    return sysdata::DiskInfo{};
  };
  EXPECT_EQ(find("sda").sizeBytes, 20480u * 512);
  // partitions[2] is sda5, the first logical partition.
  EXPECT_EQ(find("sda").partitions[2].entry.mbrType, 0x07);
  EXPECT_EQ(find("sda").partitions[2].startSector, 10241u);
  EXPECT_TRUE(find("sdb").removable);
  EXPECT_EQ(find("sr0").kind, sysdata::DeviceKind::CdRom);
  EXPECT_EQ(find("sdc").sizeBytes, 0u);
  EXPECT_EQ(find("loop0").backingFile, "/srv/images/disk one.img");
  // vda has no device node, so its partition gets no description.
  EXPECT_FALSE(find("vda").partitions[0].described);
  // A "!" in a sysfs name stands for a "/" below the devices directory.
  EXPECT_EQ(catalog.DevicePath("cciss!c0d0"), sys.Devices() + "/cciss/c0d0");
}

TEST_F(DiskCatalogTest, ReadsAndDumpsSectors) {
  const DiskCatalog catalog = Catalog();
  std::vector<uint8_t> buffer(1024);
  // Two sectors from sector 10 must equal the image bytes starting at 5120.
  catalog.ReadSectors("sda", 10, 2, buffer.data());
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), sda.begin() + 10 * 512));

  const auto dump = dir / "ST1 (Sector 10-12).dump";
  catalog.DumpSectors("sda", 10, 2, dump.string());
  EXPECT_EQ(testutil::ReadFile(dump), buffer);

  // The last sectors of the disk, in more than one read piece.
  catalog.DumpSectors("sda", 20480 - 3000, 3000, dump.string());
  EXPECT_EQ(testutil::ReadFile(dump), std::vector<uint8_t>(sda.end() - 3000 * 512, sda.end()));
}

TEST_F(DiskCatalogTest, AFailedReadWritesNothingAndKeepsAnOlderDump) {
  // Reading dev/sdz as a device fails with "Is a directory". It is made before Catalog is built.
  std::filesystem::create_directory(dir / "dev" / "sdz");  // a node that cannot be read
  const DiskCatalog catalog = Catalog();
  const std::string dev = sys.Devices();
  // Cancels once progress reaches 50%, so the whole-disk case stops partway through.
  const auto cancelLate = [](engine::ProgressKind, const std::string&, int percent, bool& cancel) {
    cancel = percent >= 50;
  };
  // The past-the-end messages name the first sector after the request: 20470+20 = 20490 and
  // 30000+1 = 30001, both beyond 20480.
  struct Case {
    const char* name;
    std::string device;
    uint64_t start;
    uint32_t count;
    engine::ProgressEvent progress;
    std::string error;
  } cases[] = {
      {.name = "no device node", .device = "vda", .start = 0, .count = 1, .progress = {}, .error = "Cannot read " + dev + "/vda: No such file or directory"},
      {.name = "not readable", .device = "sdz", .start = 0, .count = 1, .progress = {}, .error = "Cannot read " + dev + "/sdz: Is a directory"},
      {.name = "past the end",
       .device = "sda",
       .start = 20470,
       .count = 20,
       .progress = {},
       .error = "Cannot read " + dev + "/sda: it ends at sector 20480, before sector 20490"},
      {.name = "starting past the end",
       .device = "sda",
       .start = 30000,
       .count = 1,
       .progress = {},
       .error = "Cannot read " + dev + "/sda: it ends at sector 20480, before sector 30001"},
      {.name = "cancelled", .device = "sda", .start = 0, .count = 20480, .progress = cancelLate, .error = "Operation Cancelled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a 10-byte file. The file must keep those 10 bytes, so a failed dump
    // may not truncate it.
    const auto dump = dir / "old.dump";
    testutil::WriteFile(dump, std::string("older dump"));
    EXPECT_EQ(ErrorOf([&] { catalog.DumpSectors(c.device, c.start, c.count, dump.string(), c.progress); }), c.error);
    EXPECT_EQ(testutil::ReadFile(dump).size(), 10u);
    // Sized for the request, which is 20480*512 bytes in the cancelled case.
    std::vector<uint8_t> buffer(c.count * 512);
    // ReadSectors is expected to fail with the same text as DumpSectors.
    EXPECT_EQ(ErrorOf([&] { catalog.ReadSectors(c.device, c.start, c.count, buffer.data(), c.progress); }), c.error);
  }
  // Nothing but the older dump, the fake sysfs and its devices: no temporary files left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 3);
}

// Lists each entry as "number@start+count ", with one trailing space each.
std::string Partitions(const disktest::Bytes& image) {
  sysdata::MemorySource source(image);
  std::string out;
  for (const auto& p : sysdata::ReadPartitionTable(source)) {
    out += std::to_string(p.number) + "@" + std::to_string(p.startSector) + "+" + std::to_string(p.sectorCount) + " ";
  }
  return out;
}

TEST(PartitionTable, ReadsMbrChainsAndGpt) {
  // One primary at 1, an extended slot at 16 and one logical at 17, so the logical partition's EBR
  // is sector 16.
  disktest::Bytes looping = disktest::MbrImage(64, {{0x83, 1, 8}, {0x0F, 16, 48}}, {{0x0C, 17, 8}});
  // The EBR's link points back at itself.
  looping[16 * 512 + 446 + 16 + 4] = 0x05;
  looping[16 * 512 + 446 + 16 + 12] = 1;
  // Cut down to the protective MBR alone, with no header or entries, so no partitions are
  // expected.
  disktest::Bytes onlyFirstSector = disktest::GptImage(64, {{kEfiSystem, 34, 40}});
  onlyFirstSector.resize(512);
  struct Case {
    const char* name;
    disktest::Bytes image;
    std::string partitions;
  } cases[] = {
      {.name = "primary, extended and two logical",
       .image = disktest::MbrImage(20480, {{0x83, 2048, 8192}, {0x05, 10240, 10240}}, {{0x07, 10241, 4095}, {0x82, 14337, 6143}}),
       .partitions = "1@2048+8192 2@10240+10240 5@10241+4095 6@14337+6143 "},
      {.name = "empty slots keep their numbers",
       .image = disktest::MbrImage(100, {{0, 0, 0}, {0x83, 10, 20}, {0, 0, 0}, {0x0C, 40, 50}}),
       .partitions = "2@10+20 4@40+50 "},
      {.name = "a chain that loops ends", .image = looping, .partitions = "1@1+8 2@16+48 5@17+8 "},
      {.name = "GPT with an unused entry",
       .image = disktest::GptImage(8192, {{kEfiSystem, 34, 2081}, {}, {kLinuxData, 2082, 6000}}),
       .partitions = "1@34+2048 3@2082+3919 "},
      {.name = "no boot signature", .image = disktest::Bytes(4096, 0), .partitions = ""},
      {.name = "protective MBR on a disk too short for the GPT",
       .image = onlyFirstSector,
       .partitions = ""},
  };
  // Empty MBR slots keep their slot numbers, here 2 and 4. GPT counts are last - first + 1, so
  // 34..2081 is 2048 sectors. An all-zero image without the signature lists nothing.
  for (const auto& c : cases) EXPECT_EQ(Partitions(c.image), c.partitions) << c.name;
}

// Numbers 5 and up expect Logical whatever the type. 0x05, 0x0F and 0x85 below 5 expect Extended,
// and 0x0F is still named FAT32.
TEST(PartitionTable, KindAndFileSystemNames) {
  struct Case {
    int number;
    uint8_t type;
    const char* kind;
    const char* system;
  } cases[] = {
      {.number = 1, .type = 0x83, .kind = "Primary", .system = "Linux"},
      {.number = 2, .type = 0x05, .kind = "Extended", .system = "Unknown"},
      {.number = 3, .type = 0x0F, .kind = "Extended", .system = "FAT32"},
      {.number = 1, .type = 0x85, .kind = "Extended", .system = "Unknown"},
      {.number = 5, .type = 0x07, .kind = "Logical", .system = "NTFS"},
      {.number = 4, .type = 0x01, .kind = "Primary", .system = "FAT12"},
      {.number = 1, .type = 0x87, .kind = "FT", .system = "Unknown"},
      {.number = 5, .type = 0x86, .kind = "Logical", .system = "Unknown"},
      {.number = 1, .type = 0x03, .kind = "Primary", .system = "Xenix"},
      {.number = 1, .type = 0x06, .kind = "Primary", .system = "FAT16"},
      {.number = 1, .type = 0x0A, .kind = "Primary", .system = "HPFS"},
      {.number = 1, .type = 0x63, .kind = "Primary", .system = "Unix"},
      {.number = 1, .type = 0x42, .kind = "Primary", .system = "Unknown"},
  };
  for (const auto& c : cases) {
    // The type is printed as an int, since a uint8_t would stream as a character.
    EXPECT_EQ(sysdata::PartitionKindName(c.number, c.type), c.kind) << c.number << "/" << int(c.type);
    EXPECT_EQ(sysdata::FileSystemName(c.type), c.system) << int(c.type);
  }
}

}  // namespace
