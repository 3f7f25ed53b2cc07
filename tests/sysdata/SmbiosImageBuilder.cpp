/*
 * Lays out SMBIOS structures, a sample table and the three entry point forms as byte vectors with
 * valid checksums. Fields go in little-endian order through Put16, Put32 and Put64. Each entry
 * point builder fills every field before ChecksumByte runs over them. DumpBin copies a built entry
 * point, moves its table address to 32 and recomputes the checksums the same way.
 */
#include "tests/sysdata/SmbiosImageBuilder.h"

#include <cstring>

namespace smbiostest {

namespace {

// Returns the byte that brings the sum of bytes[from, from + count) to zero modulo 256. The
// checksum byte lies inside that range, so it must be zero when this runs. A sum of 0x37 gives
// 0xC9; a sum of 0 gives 0x100, which the cast turns into 0.
uint8_t ChecksumByte(const Bytes& bytes, size_t from, size_t count) {
  uint8_t sum = 0;
  for (size_t i = from; i < from + count; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
  return static_cast<uint8_t>(0x100 - sum);
}

void PutText(Bytes& bytes, size_t at, const char* text) { std::memcpy(&bytes[at], text, std::strlen(text)); }

void Put64(Bytes& bytes, size_t at, uint64_t value) {
  Put32(bytes, at, static_cast<uint32_t>(value));
  Put32(bytes, at + 4, static_cast<uint32_t>(value >> 32));
}

}  // namespace

void Put(Bytes& image, size_t at, const Bytes& bytes) { std::memcpy(&image[at], bytes.data(), bytes.size()); }

void Put16(Bytes& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(Bytes& bytes, size_t at, uint32_t value) {
  Put16(bytes, at, static_cast<uint16_t>(value));
  Put16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

Bytes Structure(uint8_t type, uint16_t handle, const Bytes& tail, const std::vector<std::string>& strings) {
  // The length byte counts the header and tail only, modulo 256.
  Bytes s = {type, static_cast<uint8_t>(4 + tail.size()), static_cast<uint8_t>(handle), static_cast<uint8_t>(handle >> 8)};
  s.insert(s.end(), tail.begin(), tail.end());
  for (const std::string& text : strings) {
    s.insert(s.end(), text.begin(), text.end());
    s.push_back(0);
  }
  // No strings give two zeros. Otherwise each string keeps its terminator and one final zero
  // follows, so Structure(127, 0x7F00) is the six bytes 7F 04 00 7F 00 00.
  if (strings.empty()) s.push_back(0);
  s.push_back(0);
  return s;
}

Bytes SampleTable() {
  // BIOS: vendor 1, version 2, segment F000, date 3, ROM size, characteristics.
  Bytes bios(14, 0);
  bios[0] = 1;
  bios[1] = 2;
  Put16(bios, 2, 0xF000);
  bios[4] = 3;
  bios[5] = 0x0F;
  Bytes system(23, 0);  // manufacturer, product, version, serial, UUID, wake-up type, ...
  system[0] = 1;
  system[1] = 2;
  Bytes processor(22, 0);
  processor[1] = 3;  // central processor
  Bytes table;
  // The structures start at 0, 0x29, 0x61 and 0x81, 135 bytes in all, and the reader tests depend
  // on these offsets.
  for (const Bytes& s : {Structure(0, 0x0000, bios, {"Orvane", "4.0", "01/02/2024"}),
                         Structure(1, 0x0001, system, {"Orvane", "Datavisor test board"}),
                         Structure(4, 0x0400, processor, {"CPU0"}), Structure(127, 0x7F00)}) {
    table.insert(table.end(), s.begin(), s.end());
  }
  return table;
}

// Must match the number of structures SampleTable joins.
size_t SampleStructureCount() { return 4; }

Bytes EntryPoint2(uint32_t tableAddress, uint16_t tableLength, uint16_t count, uint8_t major, uint8_t minor) {
  Bytes e(31, 0);
  PutText(e, 0, "_SM_");
  e[5] = 31;
  e[6] = major;
  e[7] = minor;
  Put16(e, 8, 0x80);  // largest structure
  PutText(e, 16, "_DMI_");
  Put16(e, 22, tableLength);
  Put32(e, 24, tableAddress);
  Put16(e, 28, count);
  e[30] = static_cast<uint8_t>(major << 4 | (minor & 0x0F));
  // The intermediate checksum comes first because the checksum at 4 covers byte 21.
  e[21] = ChecksumByte(e, 16, 15);
  e[4] = ChecksumByte(e, 0, 31);
  return e;
}

Bytes LegacyEntryPoint(uint32_t tableAddress, uint16_t tableLength, uint16_t count, uint8_t bcdRevision) {
  Bytes e(15, 0);
  PutText(e, 0, "_DMI_");
  Put16(e, 6, tableLength);
  Put32(e, 8, tableAddress);
  Put16(e, 12, count);
  e[14] = bcdRevision;
  e[5] = ChecksumByte(e, 0, 15);
  return e;
}

Bytes EntryPoint3(uint64_t tableAddress, uint32_t maximumSize, uint8_t major, uint8_t minor) {
  Bytes e(24, 0);
  PutText(e, 0, "_SM3_");
  e[6] = 24;
  e[7] = major;
  e[8] = minor;
  e[10] = 1;  // entry point revision
  Put32(e, 12, maximumSize);
  Put64(e, 16, tableAddress);
  e[5] = ChecksumByte(e, 0, 24);
  return e;
}

Bytes DumpBin(const Bytes& entryPoint, const Bytes& table) {
  Bytes e = entryPoint;
  if (std::memcmp(e.data(), "_SM3_", 5) == 0) {
    // The checksum byte is zeroed before recomputing, since ChecksumByte sums it too. Offset 32 is
    // where the table follows in the file.
    e[5] = 0;
    Put64(e, 16, 32);
    e[5] = ChecksumByte(e, 0, 24);
  } else if (std::memcmp(e.data(), "_SM_", 4) == 0) {
    e[4] = e[21] = 0;
    Put32(e, 24, 32);
    e[21] = ChecksumByte(e, 16, 15);
    e[4] = ChecksumByte(e, 0, 31);
  } else {
    e[5] = 0;
    Put32(e, 8, 32);
    e[5] = ChecksumByte(e, 0, 15);
  }
  Bytes file(32, 0);
  Put(file, 0, e);
  file.insert(file.end(), table.begin(), table.end());
  return file;
}

}  // namespace smbiostest
