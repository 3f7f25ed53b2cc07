#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sysdata {

class ByteSource;

enum class PartitionScheme { Mbr, Gpt };

// One partition as the disk's partition table describes it, numbered as
// the kernel numbers them: MBR slots 1 to 4, logical partitions from 5 on
// in the order of their chain; GPT entry i as i + 1.
struct PartitionEntry {
  int number = 0;
  uint64_t startSector = 0;  // in 512-byte sectors
  uint64_t sectorCount = 0;
  PartitionScheme scheme = PartitionScheme::Mbr;
  uint8_t mbrType = 0;
  std::array<uint8_t, 16> gptType{};  // as stored on disk
};

// Reads the MBR, its chain of logical partitions, or the GPT a protective
// MBR points to. A disk without a partition table gives none; a broken
// chain or table ends the list where it breaks. Raises ESourceError when the
// disk cannot be read. blockSize is the disk's logical block size, which
// places the GPT.
std::vector<PartitionEntry> ReadPartitionTable(ByteSource& disk, uint32_t blockSize = 512);

// MBR types 5, 15 and Linux's 0x85: a container of logical partitions.
bool IsExtendedPartition(uint8_t type);
// "Primary", "Extended" (the types above), "FT" (fault-tolerant
// sets: bit 0x80 on a FAT, NTFS or HPFS type), "Logical" (numbers from 5 on).
std::string PartitionKindName(int number, uint8_t type);
// The file-system name for an MBR partition type; "Unknown" for others.
std::string FileSystemName(uint8_t type);
// The name of a GPT partition type; the GUID itself for types not named here.
std::string GptTypeName(const std::array<uint8_t, 16>& type);
// A GPT type GUID as text: "C12A7328-F81F-11D2-BA4B-00A0C93EC93B".
std::string GuidText(const std::array<uint8_t, 16>& guid);

}  // namespace sysdata
