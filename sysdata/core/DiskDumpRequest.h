#pragma once

#include <cstdint>
#include <string>

namespace sysdata {

struct DiskDumpRequest {
  std::string device;       // disk or partition name: "sda", "sda1"
  std::string displayName;  // the disk's model or the partition's name
  uint64_t startSector = 0;
  uint64_t sectorCount = 0;
  std::string fileName;     // without a folder
};

// The most sectors one dump reads: half of what 64-bit file offsets reach,
// the other half left to the start sector. Documents take files of any size.
inline constexpr uint64_t kMaxDumpSectors = (UINT64_C(1) << 63) / 512 / 2;

// The request for a device chosen in the disk dump dialog, with the start
// sector and count typed as decimal numbers; the file is named
// "NAME (Sector START-END).dump" with END = START + count, where NAME is the
// display name with "/" and control characters replaced by "_". Raises
// EConvertError for a text that is not a decimal number and for a count
// outside 1 to kMaxDumpSectors.
DiskDumpRequest MakeDiskDumpRequest(const std::string& device, const std::string& displayName,
                                    const std::string& startText, const std::string& countText);

}  // namespace sysdata
