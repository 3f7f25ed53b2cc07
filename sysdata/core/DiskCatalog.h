#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CopyWithProgress.h"
#include "sysdata/core/PartitionTable.h"

namespace sysdata {

enum class DeviceKind { Disk, CdRom, Tape, Other };

struct PartitionInfo {
  std::string name;  // as under /sys/block and /dev: "sda1", "nvme0n1p2"
  int number = 0;
  uint64_t startSector = 0;
  uint64_t sectorCount = 0;
  // From the disk's partition table; false when it could not be read or
  // does not list this partition.
  bool described = false;
  PartitionEntry entry;
};

struct DiskInfo {
  std::string name;         // "sda", "sr0", "loop3"
  std::string model;        // device/model, or the name when there is none
  uint64_t sizeBytes = 0;
  bool removable = false;
  bool rotational = false;
  DeviceKind kind = DeviceKind::Disk;
  std::string backingFile;  // loop devices: the file they show
  std::vector<PartitionInfo> partitions;
};

// The machine's block devices as sysfs lists them: every entry of
// <sysfs>/block except loop devices with nothing attached, in name order,
// with their partitions. Partition kinds come from the partition table read
// through <devices>/<name>; a disk whose table cannot be read still lists
// its partitions, undescribed.
class DiskCatalog {
 public:
  static constexpr uint64_t kSectorSize = 512;

  explicit DiskCatalog(std::string sysfsRoot = "/sys", std::string deviceRoot = "/dev");

  void RefreshData();
  const std::vector<DiskInfo>& Disks() const { return disks_; }

  // The device node of a disk or partition name; sysfs writes "/" in names as "!".
  std::string DevicePath(const std::string& name) const;

  // Reads count sectors from start of the named disk or partition into
  // buffer (count * 512 bytes). Raises ESourceError "Cannot read
  // /dev/sda: REASON", also when the device ends before the last sector;
  // cancel raises EMPDatavisor "Operation Cancelled".
  void ReadSectors(const std::string& name, uint64_t start, uint32_t count, uint8_t* buffer,
                   const engine::ProgressEvent& progress = {}) const;

  // Copies count sectors from start of the named device into a new file
  // (temporary file, then rename): a failed or cancelled dump leaves no file
  // under that name and an older one untouched.
  void DumpSectors(const std::string& name, uint64_t start, uint64_t count, const std::string& target,
                   const engine::ProgressEvent& progress = {}) const;

 private:
  DiskInfo ReadDisk(const std::string& name) const;
  void DescribePartitions(DiskInfo& disk, uint32_t blockSize) const;
  // Reads count sectors in pieces, handing each piece to take.
  template <typename Take>
  void ReadPieces(const std::string& name, uint64_t start, uint64_t count, const engine::ProgressEvent& progress,
                  Take&& take) const;

  std::string sysfs_;
  std::string devices_;
  std::vector<DiskInfo> disks_;
};

}  // namespace sysdata
