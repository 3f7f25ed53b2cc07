/*
 * ParseMountInfo turns mountinfo-format text into entries and MountPointsOn lists the mount points
 * that lie on a device number or on any of its partitions, found through a sysfs tree under a
 * given root.
 */
#include "sysdata/core/MountTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/common/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Mixes an escaped space (\040), optional fields before "-", a whole-disk mount, a pseudo
// filesystem, a line with no valid fields and a mount of a subfolder.
constexpr const char* kMountInfo =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "35 22 8:17 / /media/usb\\040stick rw,nosuid master:3 shared:7 - vfat /dev/sdb1 rw\n"
    "36 22 8:16 / /mnt/whole rw - ext2 /dev/sdb rw\n"
    "37 22 0:5 / /proc rw - proc proc rw\n"
    "a line that is not one\n"
    "38 22 7:0 /sub /srv/loop ro - squashfs /dev/loop0 ro\n";

TEST(MountTable, ParsesFieldsAndUndoesEscapes) {
  const auto entries = sysdata::ParseMountInfo(kMountInfo);
  // Six lines yield five entries: the invalid line is dropped.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[1].device, "8:17");
  EXPECT_EQ(entries[1].mountPoint, "/media/usb stick");  // optional fields before "-" skipped
  EXPECT_EQ(entries[1].source, "/dev/sdb1");
  // The last entry is still found at index 4 because the dropped line takes no slot; its mount
  // point is kept while its "/sub" root is not part of it.
  EXPECT_EQ(entries[4].mountPoint, "/srv/loop");
}

TEST(MountTable, FindsMountsOfADeviceAndOfItsPartitions) {
  testutil::TempDir sys;
  // sysfs: sdb (8:16) with its partition sdb1 (8:17); dev/block links to both.
  const fs::path disk = sys / "devices/block/sdb";
  fs::create_directories(disk / "sdb1");
  std::ofstream(disk / "dev") << "8:16\n";
  std::ofstream(disk / "sdb1/dev") << "8:17\n";
  std::ofstream(disk / "sdb1/partition") << "1\n";
  fs::create_directories(sys / "dev/block");
  fs::create_directory_symlink(disk, sys / "dev/block/8:16");
  fs::create_directory_symlink(disk / "sdb1", sys / "dev/block/8:17");

  using Points = std::vector<std::string>;
  const std::string root = sys.path().string();
  // For the disk, its own mount and its partition's are both returned, in mountinfo order.
  EXPECT_EQ(sysdata::MountPointsOn("8:16", kMountInfo, root), (Points{"/media/usb stick", "/mnt/whole"}));
  EXPECT_EQ(sysdata::MountPointsOn("8:17", kMountInfo, root), (Points{"/media/usb stick"}));
  // 7:0 has no sysfs entry, yet a direct device match still finds its mount.
  EXPECT_EQ(sysdata::MountPointsOn("7:0", kMountInfo, root), (Points{"/srv/loop"}));
  EXPECT_EQ(sysdata::MountPointsOn("7:1", kMountInfo, root), Points{});
}

}  // namespace
