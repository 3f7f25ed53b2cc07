#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sysdata {

struct SmbiosStructure {
  uint32_t offset = 0;  // from the start of the table
  uint8_t type = 0;
  uint8_t length = 0;   // of the formatted area
  uint16_t handle = 0;
  std::string name;
  // Cut off by the end of the table: its formatted area or string set runs
  // past it. Only the last structure of a walk can be.
  bool truncated = false;
};

// Lists the structures of a table of length bytes (the entry point's
// length, or the maximum size for SMBIOS 3; the held bytes bound it too).
// Each structure is its formatted area followed by a string set ending in
// two zero bytes. The walk stops after type 127 (End-of-Table), at the end
// of the table, at a header that does not fit or declares a formatted area
// shorter than itself (not listed), and after a structure cut off by the
// end of the table (listed as truncated). Two old layouts are allowed for:
// after a type 0 structure has been seen, a stray zero after a string set's
// end is skipped when a plausible header follows it; a type 5 structure
// whose first byte after the formatted area is above 5 and not 0x20 has no
// string set.
std::vector<SmbiosStructure> WalkSmbiosStructures(const uint8_t* table, size_t held, uint64_t length);

// The name of a structure type as the SMBIOS reference names it; "Unknown"
// for types it does not name.
std::string SmbiosTypeName(uint8_t type);

// The listing shown beside an SMBIOS dump: one line per structure with its
// offset in the dump, type, handle, length and name, under a title line.
std::string FormatSmbiosListing(const std::string& version, uint64_t tableBytes,
                                const std::vector<SmbiosStructure>& structures);

}  // namespace sysdata
