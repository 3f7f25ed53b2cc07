/*
 * Builds disk images in memory and a fake sysfs tree on disk for the catalog tests. MbrImage and
 * GptImage write little-endian table fields into a byte vector filled with a pattern, and GptImage
 * builds on top of a protective MBR from MbrImage. FakeSysfs writes one attribute file per value
 * and keeps each disk image, so AddPartition can cut the partition's device node out of it. A disk
 * must therefore be added before its partitions for those nodes to appear.
 */
#include "tests/sysdata/DiskImageBuilder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tests/common/TempDir.h"

namespace disktest {

namespace fs = std::filesystem;

namespace {

constexpr size_t kSector = 512;

// Little-endian order: 0x12345678 is stored as 78 56 34 12.
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void Put64(Bytes& b, size_t at, uint64_t v) {
  Put32(b, at, static_cast<uint32_t>(v));
  Put32(b, at + 4, static_cast<uint32_t>(v >> 32));
}

// The table starts at byte 446 with 16-byte slots: type at +4, start at +8 and count at +12. The
// other bytes of the slot are left as they were.
void PutSlot(Bytes& b, size_t sector, int index, const MbrSlot& s) {
  const size_t at = sector * kSector + 446 + 16 * index;
  b[at + 4] = s.type;
  Put32(b, at + 8, s.start);
  Put32(b, at + 12, s.count);
}

// The bytes 0x55 and 0xAA at offsets 510 and 511 mark the sector as signed.
void Sign(Bytes& b, size_t sector) {
  b[sector * kSector + 510] = 0x55;
  b[sector * kSector + 511] = 0xAA;
}

// Each attribute file ends in a newline, as sysfs files do.
void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  testutil::WriteFile(file, text + "\n");
}

}  // namespace

Bytes MbrImage(uint32_t sectors, const std::vector<MbrSlot>& slots, const std::vector<MbrSlot>& logical) {
  // The pattern keeps unused sectors non-zero. Sector 0 is then cleared so that unset slots read
  // as type 0.
  Bytes b = testutil::PatternBytes(size_t{sectors} * kSector, 3);
  std::memset(b.data(), 0, kSector);
  // Start of the first extended slot (0x05 or 0x0F). EBR links are counted from it.
  uint32_t extended = 0;
  for (size_t i = 0; i < slots.size(); ++i) {
    PutSlot(b, 0, static_cast<int>(i), slots[i]);
    if ((slots[i].type == 0x05 || slots[i].type == 0x0F) && extended == 0) extended = slots[i].start;
  }
  Sign(b, 0);
  // Each logical partition's start is absolute here; its EBR sits in the sector before it.
  for (size_t i = 0; i < logical.size(); ++i) {
    // Each logical start must be at least 1. For example, 10241 puts its EBR at 10240.
    const uint32_t ebr = logical[i].start - 1;
    std::memset(&b[ebr * kSector], 0, kSector);
    // The partition begins 1 sector after its own EBR.
    PutSlot(b, ebr, 0, {logical[i].type, 1, logical[i].count});
    // The link to the next EBR is relative to the extended start. For 14337 inside an extended
    // slot at 10240 it is 14336-10240 = 4096, with 6143+1 sectors covering the EBR and the
    // partition.
    if (i + 1 < logical.size()) PutSlot(b, ebr, 1, {0x05, logical[i + 1].start - 1 - extended, logical[i + 1].count + 1});
    Sign(b, ebr);
  }
  return b;
}

Bytes GptImage(uint32_t sectors, const std::vector<GptPart>& parts) {
  // One 0xEE slot covering every sector after the first.
  Bytes b = MbrImage(sectors, {{0xEE, 1, sectors - 1}});
  // Sector 1 holds the header, and 32 more sectors hold 128 entries of 128 bytes each.
  std::memset(&b[kSector], 0, 33 * kSector);
  std::memcpy(&b[kSector], "EFI PART", 8);
  Put64(b, kSector + 72, 2);     // entries from LBA 2
  Put32(b, kSector + 80, 128);   // entry count
  Put32(b, kSector + 84, 128);   // entry size
  for (size_t i = 0; i < parts.size(); ++i) {
    // The entry stays zero and later entries keep their place, so the numbering has a gap.
    if (parts[i].typeGuid.empty()) continue;
    unsigned d1, d2, d3, d4;
    unsigned long long d5;
    // The first three GUID fields are stored little-endian, and the last two in text order.
    std::sscanf(parts[i].typeGuid.c_str(), "%8x-%4x-%4x-%4x-%12llx", &d1, &d2, &d3, &d4, &d5);
    const size_t at = 2 * kSector + i * 128;
    Put32(b, at, d1);
    b[at + 4] = static_cast<uint8_t>(d2);
    b[at + 5] = static_cast<uint8_t>(d2 >> 8);
    b[at + 6] = static_cast<uint8_t>(d3);
    b[at + 7] = static_cast<uint8_t>(d3 >> 8);
    b[at + 8] = static_cast<uint8_t>(d4 >> 8);
    b[at + 9] = static_cast<uint8_t>(d4);
    for (int k = 0; k < 6; ++k) b[at + 10 + k] = static_cast<uint8_t>(d5 >> (8 * (5 - k)));
    // Gives each entry a non-zero partition GUID of its own.
    b[at + 16] = static_cast<uint8_t>(i + 1);  // a partition GUID of its own
    // The first and last LBA are written as given. The catalog tests expect 34..2081 to count as
    // 2048 sectors.
    Put64(b, at + 32, parts[i].first);
    Put64(b, at + 40, parts[i].last);
  }
  return b;
}

FakeSysfs::FakeSysfs(const fs::path& root) : root_(root) {
  fs::create_directories(root_ / "sys" / "block");
  fs::create_directories(root_ / "dev");
}

void FakeSysfs::AddDisk(const Disk& disk, const Bytes& image) {
  const fs::path dir = root_ / "sys" / "block" / disk.name;
  WriteText(dir / "size", std::to_string(disk.sectors));
  WriteText(dir / "removable", disk.removable ? "1" : "0");
  // Every disk is marked rotational.
  WriteText(dir / "queue" / "rotational", "1");
  if (!disk.model.empty()) WriteText(dir / "device" / "model", disk.model + "   ");  // SCSI pads models
  if (!disk.scsiType.empty()) WriteText(dir / "device" / "type", disk.scsiType);
  if (!disk.backingFile.empty()) WriteText(dir / "loop" / "backing_file", disk.backingFile);
  // Without an image no device node is made, and partitions added later get none either.
  if (image.empty()) return;
  testutil::WriteFile(root_ / "dev" / disk.name, image);
  images_[disk.name] = image;
}

void FakeSysfs::AddPartition(const std::string& disk, const std::string& name, int number, uint64_t start,
                             uint64_t count) {
  const fs::path dir = root_ / "sys" / "block" / disk / name;
  WriteText(dir / "partition", std::to_string(number));
  WriteText(dir / "start", std::to_string(start));
  WriteText(dir / "size", std::to_string(count));
  // Its device node shows its part of the disk's, as the kernel's does.
  const auto image = images_.find(disk);
  if (image != images_.end()) {
    const Bytes& bytes = image->second;
    // Both ends are clipped to the image, so a partition past its end gets a short or empty node.
    // sda2 at 10240+2 takes bytes 5242880..5243904.
    const size_t from = std::min<size_t>(bytes.size(), start * kSector);
    const size_t to = std::min<size_t>(bytes.size(), (start + count) * kSector);
    testutil::WriteFile(root_ / "dev" / name, Bytes(bytes.begin() + from, bytes.begin() + to));
  }
}

}  // namespace disktest
