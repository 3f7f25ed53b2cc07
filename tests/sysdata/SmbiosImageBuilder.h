#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds SMBIOS structures, tables and entry points as firmware lays them
// out, with valid checksums, for the reader's tests and fuzz seeds.
namespace smbiostest {

using Bytes = std::vector<uint8_t>;

// A structure: the 4-byte header, then tail (the rest of the formatted
// area), then the string set ("\0\0" when there are no strings).
Bytes Structure(uint8_t type, uint16_t handle, const Bytes& tail = {}, const std::vector<std::string>& strings = {});
// A table of BIOS (0), system (1), processor (4) and End-of-Table (127) structures.
Bytes SampleTable();
size_t SampleStructureCount();

Bytes EntryPoint2(uint32_t tableAddress, uint16_t tableLength, uint16_t count, uint8_t major = 2, uint8_t minor = 8);
Bytes LegacyEntryPoint(uint32_t tableAddress, uint16_t tableLength, uint16_t count, uint8_t bcdRevision = 0x21);
Bytes EntryPoint3(uint64_t tableAddress, uint32_t maximumSize, uint8_t major = 3, uint8_t minor = 3);

// The file "dmidecode --dump-bin" writes: the entry point at 0, pointing
// to the table, which follows at offset 32.
Bytes DumpBin(const Bytes& entryPoint, const Bytes& table);

void Put(Bytes& image, size_t at, const Bytes& bytes);
void Put16(Bytes& bytes, size_t at, uint16_t value);
void Put32(Bytes& bytes, size_t at, uint32_t value);

}  // namespace smbiostest
