#pragma once

#include <string>

#include "sysdata/core/DiskCatalog.h"

namespace sysdata {

// Pictures of the disk dump tree, in the order of its image list.
enum class DiskImage { RemovableDisk = 0, Disk = 1, CdRom = 2, Tape = 3 };

DiskImage DiskImageOf(const DiskInfo& disk);

// "MODEL (N MB)", or the model alone for a disk of size 0; loop devices add
// the file they show: "loop0 (8 MB), backed by /tmp/disk.img".
std::string DiskNodeText(const DiskInfo& disk);

// "sda1: (Primary Linux - 100 MB)", "sda2: (GPT EFI System - 512 MB)"; an
// extended partition with the size of its whole area; "sr0p1:" alone for
// partitions of CD and tape drives, and for those the partition table does
// not describe.
std::string PartitionNodeText(const DiskInfo& disk, const PartitionInfo& partition);

}  // namespace sysdata
