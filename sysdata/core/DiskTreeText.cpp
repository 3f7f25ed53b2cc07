/*
 * Builds the pictures and labels of the disk dump tree from DiskCatalog's DiskInfo and
 * PartitionInfo values.
 */
#include "sysdata/core/DiskTreeText.h"

namespace sysdata {

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whole megabytes, rounded down: 1,572,864 bytes shows as "1 MB".
std::string Megabytes(uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

}  // namespace

DiskImage DiskImageOf(const DiskInfo& disk) {
  switch (disk.kind) {
    case DeviceKind::CdRom: return DiskImage::CdRom;
    case DeviceKind::Tape: return DiskImage::Tape;
    // Only plain disks can get the removable picture; DeviceKind::Other is shown as a fixed disk.
    case DeviceKind::Disk: return disk.removable ? DiskImage::RemovableDisk : DiskImage::Disk;
    case DeviceKind::Other: break;
  }
  return DiskImage::Disk;
}

std::string DiskNodeText(const DiskInfo& disk) {
  std::string text = disk.sizeBytes > 0 ? disk.model + " (" + Megabytes(disk.sizeBytes) + ")" : disk.model;
  if (!disk.backingFile.empty()) text += ", backed by " + disk.backingFile;
  // Trimming removes spaces left at either end of the joined text.
  return Trimmed(text);
}

std::string PartitionNodeText(const DiskInfo& disk, const PartitionInfo& partition) {
  const std::string name = partition.name + ":";
  // Partition kinds are shown only on disks, and only where the partition table described the
  // partition.
  if (disk.kind == DeviceKind::CdRom || disk.kind == DeviceKind::Tape || disk.kind == DeviceKind::Other ||
      !partition.described) {
    return name;
  }
  const PartitionEntry& e = partition.entry;
  // GPT partitions are named by scheme and GPT type; MBR ones by number and type byte.
  const std::string kind = e.scheme == PartitionScheme::Gpt ? std::string("GPT") : PartitionKindName(e.number, e.mbrType);
  const std::string system = e.scheme == PartitionScheme::Gpt ? GptTypeName(e.gptType) : FileSystemName(e.mbrType);
  // The kernel shows an extended partition as its first sectors only, which
  // would say 0 MB; its record holds the whole extended area.
  const bool extended = e.scheme == PartitionScheme::Mbr && IsExtendedPartition(e.mbrType);
  const uint64_t sectors = extended ? e.sectorCount : partition.sectorCount;
  // Either sector count becomes bytes at 512 per sector.
  return name + " (" + kind + " " + system + " - " + Megabytes(sectors * DiskCatalog::kSectorSize) + ")";
}

}  // namespace sysdata
