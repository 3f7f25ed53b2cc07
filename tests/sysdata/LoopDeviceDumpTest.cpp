// "Disk..." end to end on a real block device: a loop device over a
// partitioned image file, listed from the machine's own sysfs and read
// through its device node. Needs root and loop devices; skipped otherwise.
#include <gtest/gtest.h>
#include <unistd.h>
#include <QTreeWidget>

#include <filesystem>

#include "sysdata/core/DiskCatalog.h"
#include "sysdata/core/DiskTreeText.h"
#include "sysdata/ui/DiskDumpSequence.h"
#include "sysdata/ui/OpenDiskDialog.h"
#include "tests/common/ErrorText.h"
#include "tests/common/LoopDevice.h"
#include "tests/common/QtTestSupport.h"
#include "tests/common/TempDir.h"
#include "tests/sysdata/DiskImageBuilder.h"
#include "tests/sysdata/DumpDialogsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using testutil::ModalScript;

// Builds an 8 MB image (16384 sectors) with a 2 MB Linux partition at sector 2048 and a 4 MB NTFS
// partition at sector 6144, attaches it as a loop device and dumps sectors from the second
// partition.
TEST(LoopDeviceDump, APartitionOfALoopDeviceIsListedAndRead) {
  testutil::EnsureApplication();
  testutil::TempDir dir;
  const disktest::Bytes image = disktest::MbrImage(16384, {{0x83, 2048, 4096}, {0x07, 6144, 8192}});
  testutil::WriteFile(dir / "disk.img", image);
  // "--partscan" makes the kernel list the image's partitions, without which the test skips.
  testutil::LoopDevice loop(dir / "disk.img", "--partscan");
  if (loop.Name().empty()) GTEST_SKIP() << "no loop device could be set up here (needs root and losetup)";
  if (!loop.HasPartitions()) GTEST_SKIP() << "the kernel lists no partitions of " << loop.Name();

  // Built without arguments, the catalog lists the machine's own sysfs and devices.
  sysdata::DiskCatalog catalog;
  catalog.RefreshData();
  const sysdata::DiskInfo* disk = nullptr;
  // The pointer refers into the catalog's list, so it stays valid only while the catalog is not
  // refreshed.
  for (const auto& d : catalog.Disks())
    if (d.name == loop.Name()) disk = &d;
  ASSERT_NE(disk, nullptr);
  // A loop disk's text names the file behind it.
  EXPECT_EQ(sysdata::DiskNodeText(*disk), loop.Name() + " (8 MB), backed by " + (dir / "disk.img").string());
  ASSERT_EQ(disk->partitions.size(), 2u);
  EXPECT_EQ(sysdata::PartitionNodeText(*disk, disk->partitions[0]), loop.Name() + "p1: (Primary Linux - 2 MB)");
  EXPECT_EQ(sysdata::PartitionNodeText(*disk, disk->partitions[1]), loop.Name() + "p2: (Primary NTFS - 4 MB)");

  sysdata::DumpContext context;
  context.folder = QString::fromStdString(dir.path().string());
  std::vector<std::string> errors;
  context.showError = [&](const QString& text) { errors.push_back(text.toStdString()); };
  // Partition items are picked by their text, which begins with the device name, "p2" and a colon.
  const QString partition = QString::fromStdString(loop.Name() + "p2:");
  ModalScript script({dumptest::Shown(dumptest::Pick(
      partition, ModalScript::Type("eSector", "3", ModalScript::Type("eCount", "16", ModalScript::Click("bOK")))))});
  const auto path = sysdata::RunDiskDump(catalog, context);
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_TRUE(path);
  // Sector 3 plus 16 sectors gives "Sector 3-19"; the bytes start at the partition's start sector
  // 6144.
  const fs::path expected = dir / (loop.Name() + "p2 (Sector 3-19).dump");
  EXPECT_EQ(fs::path(path->toStdString()), expected);
  EXPECT_EQ(testutil::ReadFile(expected),
            std::vector<uint8_t>(image.begin() + (6144 + 3) * 512, image.begin() + (6144 + 19) * 512));

  // A block device's file size is 0; the error still names where it ends.
  std::vector<uint8_t> buffer(512);
  // Sector 200000 lies far past the 16384 sectors; the message still gives the device's end
  // although its file size reads as 0.
  EXPECT_EQ(testutil::ErrorOf([&] { catalog.ReadSectors(loop.Name(), 200000, 1, buffer.data()); }),
            "Cannot read /dev/" + loop.Name() + ": it ends at sector 16384, before sector 200001");
}

TEST(LoopDeviceDump, OpenDiskOffersTheSameListAndNamesTheChosenNode) {
  testutil::EnsureApplication();
  testutil::TempDir dir;
  testutil::WriteFile(dir / "disk.img", disktest::MbrImage(16384, {{0x83, 2048, 4096}, {0x07, 6144, 8192}}));
  testutil::LoopDevice loop(dir / "disk.img", "--partscan");
  if (loop.Name().empty()) GTEST_SKIP() << "no loop device could be set up here (needs root and losetup)";
  if (!loop.HasPartitions()) GTEST_SKIP() << "the kernel lists no partitions of " << loop.Name();

  sysdata::DiskCatalog catalog;
  ModalScript script({dumptest::Pick(QString::fromStdString(loop.Name() + "p2:"), ModalScript::Click("bOK"))});
  // The chosen partition is returned as its device node path.
  EXPECT_EQ(sysdata::ChooseDiskToOpen(catalog, nullptr), QString::fromStdString(loop.Node() + "p2"));
  ModalScript cancelled({ModalScript::Click("bCancel")});
  // Cancelling returns no path.
  EXPECT_EQ(sysdata::ChooseDiskToOpen(catalog, nullptr), std::nullopt);
}

}  // namespace
