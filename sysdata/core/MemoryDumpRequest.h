#pragma once

#include <cstdint>
#include <string>

namespace sysdata {

enum class MemoryRegion { Bios, SystemManagementBios, VideoBios, Custom };

struct MemoryDumpRequest {
  MemoryRegion region = MemoryRegion::Bios;
  uint64_t start = 0;
  uint64_t size = 0;
  std::string fileName;  // without a folder
};

// The request for a choice of the memory dump dialog:
//   BIOS               F0000, FFFF bytes, "BIOS.dump"
//   SMBIOS             the table's address and length, "SMBIOS.dump"
//   Video BIOS         C0000, 7FFF bytes, "VIDEOBIOS.dump"
//   Custom             the start and size typed in hexadecimal (up to eight
//                      digits each), named "START-END.dump" with START and
//                      START + size as at least eight upper-case hex digits.
// Raises EConvertError for a start or size that is not a hexadecimal number,
// and for a size beyond what a document holds.
MemoryDumpRequest MakeMemoryDumpRequest(MemoryRegion region, const std::string& startText,
                                        const std::string& sizeText, uint64_t smbiosTableAddress,
                                        uint64_t smbiosTableLength);

}  // namespace sysdata
