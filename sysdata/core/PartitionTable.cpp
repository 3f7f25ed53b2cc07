/*
 * Finds the partitions on a disk read through a ByteSource. ReadPartitionTable reads sector 0 and
 * then takes one of two paths. If any MBR slot is a protective 0xEE entry, it reads the GPT
 * through ReadGpt. Otherwise it lists the four primary slots and follows the chain of the first
 * extended partition through ReadLogical. The remaining functions turn MBR type bytes and GPT type
 * GUIDs into display names.
 */
#include "sysdata/core/PartitionTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>

#include "sysdata/core/ByteSource.h"

namespace sysdata {

namespace {

constexpr size_t kSector = 512;
constexpr int kMaxLogical = 256;
constexpr uint32_t kMaxGptEntries = 1024;

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint64_t Le64(const uint8_t* p) { return static_cast<uint64_t>(Le32(p)) | static_cast<uint64_t>(Le32(p + 4)) << 32; }

// Reads one sector; false when the disk ends before it.
bool ReadSector(ByteSource& disk, uint64_t sector, uint8_t* out) {
  // Guards the multiplication by 512, so a huge sector number reads as "past the end" instead of
  // wrapping to a small offset.
  if (sector > UINT64_MAX / kSector) return false;
  return disk.ReadAt(sector * kSector, out, kSector) == kSector;
}

bool HasBootSignature(const uint8_t* sector) { return sector[510] == 0x55 && sector[511] == 0xAA; }

struct MbrSlot {
  uint8_t type;
  uint32_t start;
  uint32_t count;
};

// Slot i of the table at byte 446: type at +4, first sector at +8, sector count at +12, each entry
// 16 bytes.
MbrSlot Slot(const uint8_t* sector, int i) {
  const uint8_t* e = sector + 446 + 16 * i;
  return {e[4], Le32(e + 8), Le32(e + 12)};
}

// Each EBR's data slots are logical partitions whose start is relative to that EBR, while its link
// slot is relative to the outer extended partition; e.g. extendedStart 2048, data start 63 gives
// 2111, link start 40000 gives the next EBR at 42048. The visited set stops a chain that loops
// back, and kMaxLogical caps a chain that never ends.
void ReadLogical(ByteSource& disk, uint64_t extendedStart, std::vector<PartitionEntry>& out) {
  uint8_t sector[kSector];
  std::set<uint64_t> visited;
  uint64_t ebr = extendedStart;
  int number = 5;
  while (number < 5 + kMaxLogical && visited.insert(ebr).second) {
    if (!ReadSector(disk, ebr, sector) || !HasBootSignature(sector)) return;
    uint64_t next = 0;
    for (int i = 0; i < 4; ++i) {
      const MbrSlot s = Slot(sector, i);
      if (s.type == 0 || s.count == 0) continue;
      if (IsExtendedPartition(s.type)) {
        // Only the first link slot in an EBR is followed.
        if (next == 0) next = extendedStart + s.start;
      } else {
        PartitionEntry p;
        p.number = number++;
        p.startSector = ebr + s.start;
        p.sectorCount = s.count;
        p.mbrType = s.type;
        out.push_back(p);
      }
    }
    // A zero link ends the chain normally; an unreadable or unsigned EBR ends it with the
    // partitions found so far kept.
    if (next == 0) return;
    ebr = next;
  }
}

std::vector<PartitionEntry> ReadGpt(ByteSource& disk, uint32_t blockSize) {
  std::vector<PartitionEntry> out;
  std::vector<uint8_t> header(blockSize);
  // The GPT header sits in logical block 1, so its byte offset is blockSize, not 512.
  if (disk.ReadAt(blockSize, header.data(), blockSize) != blockSize || std::memcmp(header.data(), "EFI PART", 8) != 0) {
    return out;
  }
  const uint64_t entriesAt = Le64(&header[72]);
  // Caps the entry count at kMaxGetEntries' sibling kMaxGptEntries, and with the size check on the
  // next line bounds the entry buffer at 1024 × 4096 bytes.
  const uint32_t count = std::min(Le32(&header[80]), kMaxGptEntries);
  const uint32_t size = Le32(&header[84]);
  if (size < 128 || size > 4096 || entriesAt > UINT64_MAX / blockSize) return out;
  std::vector<uint8_t> entries(static_cast<size_t>(count) * size);
  const size_t got = disk.ReadAt(entriesAt * blockSize, entries.data(), entries.size());
  const uint64_t perBlock = blockSize / kSector;
  // Stops at the first entry that the read did not fully deliver, so a short read yields only the
  // complete entries.
  for (uint32_t i = 0; i < count && (i + 1) * size <= got; ++i) {
    const uint8_t* e = &entries[static_cast<size_t>(i) * size];
    std::array<uint8_t, 16> type;
    std::memcpy(type.data(), e, 16);
    // An all-zero type GUID marks an unused entry; it is skipped, but numbering still follows the
    // index, so gaps in the numbers remain.
    if (type == std::array<uint8_t, 16>{}) continue;
    const uint64_t first = Le64(e + 32);
    const uint64_t last = Le64(e + 40);
    if (last < first) continue;
    PartitionEntry p;
    p.number = static_cast<int>(i) + 1;
    p.scheme = PartitionScheme::Gpt;
    // Converts logical blocks to 512-byte sectors; e.g. with 4096-byte blocks, first 256 and last
    // 511 give start 2048 and count 2048.
    p.startSector = first * perBlock;
    p.sectorCount = (last - first + 1) * perBlock;
    p.gptType = type;
    out.push_back(p);
  }
  return out;
}

}  // namespace

std::vector<PartitionEntry> ReadPartitionTable(ByteSource& disk, uint32_t blockSize) {
  // A block size that is below 512, above 65536 or not a multiple of 512 falls back to 512; e.g.
  // 4096 is kept, 1000 becomes 512.
  if (blockSize < kSector || blockSize % kSector != 0 || blockSize > 65536) blockSize = kSector;
  std::vector<PartitionEntry> out;
  uint8_t mbr[kSector];
  if (!ReadSector(disk, 0, mbr) || !HasBootSignature(mbr)) return out;
  for (int i = 0; i < 4; ++i) {
    // A protective entry in any slot means GPT, and the other MBR slots are then ignored.
    if (Slot(mbr, i).type == 0xEE) return ReadGpt(disk, blockSize);
  }
  uint64_t extended = 0;
  for (int i = 0; i < 4; ++i) {
    const MbrSlot s = Slot(mbr, i);
    if (s.type == 0 || s.count == 0) continue;
    PartitionEntry p;
    p.number = i + 1;
    p.startSector = s.start;
    p.sectorCount = s.count;
    p.mbrType = s.type;
    out.push_back(p);
    // Only the first extended slot's chain is read; the extended slot itself is also listed.
    if (IsExtendedPartition(s.type) && extended == 0) extended = s.start;
  }
  if (extended != 0) ReadLogical(disk, extended, out);
  return out;
}

bool IsExtendedPartition(uint8_t type) { return type == 0x05 || type == 0x0F || type == 0x85; }

// The checks run in order, and a later one overrides an earlier one; e.g. type 0x87 at number 2
// gives "FT", but at number 6 gives "Logical".
std::string PartitionKindName(int number, uint8_t type) {
  std::string kind = "Primary";
  if (IsExtendedPartition(type)) kind = "Extended";
  switch (type & 0x3F) {
    case 1: case 6: case 7: case 11: case 12: case 14:
      if (type & 0x80) kind = "FT";
      break;
    default:
      break;
  }
  if (!IsExtendedPartition(type) && number > 4) kind = "Logical";
  return kind;
}

std::string FileSystemName(uint8_t type) {
  switch (type) {
    case 0x01: return "FAT12";
    case 0x02: case 0x03: return "Xenix";
    case 0x04: case 0x06: return "FAT16";
    case 0x07: return "NTFS";
    case 0x0A: return "HPFS";
    case 0x0B: case 0x0C: case 0x0E: case 0x0F: return "FAT32";
    case 0x63: return "Unix";
    case 0x82: return "Linux swap";
    case 0x83: return "Linux";
    case 0x8E: return "Linux LVM";
    case 0xEF: return "EFI System";
    case 0xFD: return "Linux RAID";
    default: return "Unknown";
  }
}

// The first three GUID fields are stored little-endian, so their bytes are printed reversed, while
// the last eight bytes print in stored order.
std::string GuidText(const std::array<uint8_t, 16>& g) {
  char text[40];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", g[3], g[2],
                g[1], g[0], g[5], g[4], g[7], g[6], g[8], g[9], g[10], g[11], g[12], g[13], g[14], g[15]);
  return text;
}

std::string GptTypeName(const std::array<uint8_t, 16>& type) {
  static const struct {
    const char* guid;
    const char* name;
  } kNames[] = {
      {"C12A7328-F81F-11D2-BA4B-00A0C93EC93B", "EFI System"},
      {"21686148-6449-6E6F-744E-656564454649", "BIOS boot"},
      {"EBD0A0A2-B9E5-4433-87C0-68B6B72699C7", "Microsoft basic data"},
      {"E3C9E316-0B5C-4DB8-817D-F92DF00215AE", "Microsoft reserved"},
      {"DE94BBA4-06D1-4D40-A16A-BFD50179D6AC", "Windows recovery"},
      {"0FC63DAF-8483-4772-8E79-3D69D8477DE4", "Linux filesystem"},
      {"4F68BCE3-E8CD-4DB1-96E7-FBCAF984B709", "Linux root (x86-64)"},
      {"933AC7E1-2EB4-4F13-B844-0E14E2AEF915", "Linux home"},
      {"0657FD6D-A4AB-43C4-84E5-0933C84B4F4F", "Linux swap"},
      {"E6D6D379-F507-44C2-A23C-238F2A3DF928", "Linux LVM"},
      {"A19D880F-05FC-4D3B-A006-743F0F84911E", "Linux RAID"},
      {"BC13C2FF-59E6-4262-A352-B275FD6F7172", "Linux extended boot"},
      {"48465300-0000-11AA-AA11-00306543ECAC", "Apple HFS+"},
      {"7C3457EF-0000-11AA-AA11-00306543ECAC", "Apple APFS"},
  };
  // Compares the uppercase text form against the table, so an unnamed type returns that same text.
  const std::string text = GuidText(type);
  for (const auto& n : kNames) {
    if (text == n.guid) return n.name;
  }
  return text;
}

}  // namespace sysdata
