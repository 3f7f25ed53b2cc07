/*
 * Lists the block devices found under sysfs and reads sectors from their device nodes. RefreshData
 * walks <sysfs>/block in name order, and ReadDisk fills each DiskInfo from its attribute files.
 * DescribePartitions adds partition kinds from the table read through the node. ReadSectors and
 * DumpSectors share ReadPieces, which opens the node and reads in pieces of up to 1 MiB, reporting
 * progress. It refuses any range that runs past the device's end.
 */
#include "sysdata/core/DiskCatalog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/AtomicFileWriter.h"
#include "engine/core/EngineErrors.h"
#include "sysdata/core/FileSource.h"
#include "sysdata/core/ProgressMeter.h"

namespace sysdata {

namespace fs = std::filesystem;

namespace {

// Reads travel in pieces of this size, between which progress is shown.
constexpr uint64_t kPieceSectors = 2048;  // 1 MiB

// SCSI peripheral device types of device/type.
constexpr int kScsiTape = 1;
constexpr int kScsiCdRom = 5;

// The first line of a small sysfs file, trimmed; empty when it is missing.
std::string ReadAttribute(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  const auto notBlank = [](unsigned char c) { return !std::isspace(c); };
  line.erase(line.begin(), std::find_if(line.begin(), line.end(), notBlank));
  line.erase(std::find_if(line.rbegin(), line.rend(), notBlank).base(), line.end());
  return line;
}

// Gives 0 for an empty or missing file and for any non-digit. It also gives 0 before value * 10 +
// digit could wrap, so an unreadable number reads as 0.
uint64_t ReadNumber(const fs::path& file) {
  const std::string text = ReadAttribute(file);
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    if (value > (UINT64_MAX - 9) / 10) return 0;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

bool IsLoop(const std::string& name) { return name.rfind("loop", 0) == 0; }

}  // namespace

DiskCatalog::DiskCatalog(std::string sysfsRoot, std::string deviceRoot)
    : sysfs_(std::move(sysfsRoot)), devices_(std::move(deviceRoot)) {}

std::string DiskCatalog::DevicePath(const std::string& name) const {
  std::string node = name;
  // For example, "cciss!c0d0" becomes "/dev/cciss/c0d0" with the default device root.
  std::replace(node.begin(), node.end(), '!', '/');
  return devices_ + "/" + node;
}

void DiskCatalog::RefreshData() {
  disks_.clear();
  std::error_code ec;
  std::vector<std::string> names;
  // With the error_code overload, a missing or unreadable block folder ends the loop without
  // throwing and leaves the list empty.
  for (const auto& entry : fs::directory_iterator(fs::path(sysfs_) / "block", ec)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    DiskInfo disk = ReadDisk(name);
    // Loop devices without a backing file are left out; ReadDisk still runs on them, since that is
    // how the backing file is learned.
    if (IsLoop(name) && disk.backingFile.empty()) continue;
    disks_.push_back(std::move(disk));
  }
}

DiskInfo DiskCatalog::ReadDisk(const std::string& name) const {
  const fs::path dir = fs::path(sysfs_) / "block" / name;
  DiskInfo disk;
  disk.name = name;
  disk.model = ReadAttribute(dir / "device" / "model");
  if (disk.model.empty()) disk.model = name;
  // The size attribute counts 512-byte sectors, whatever the logical block size is.
  disk.sizeBytes = ReadNumber(dir / "size") * kSectorSize;
  disk.removable = ReadAttribute(dir / "removable") == "1";
  disk.rotational = ReadAttribute(dir / "queue" / "rotational") == "1";
  const std::string type = ReadAttribute(dir / "device" / "type");
  // The "sr" name prefix also marks a CD drive, for when device/type cannot be read.
  if (type == std::to_string(kScsiCdRom) || name.rfind("sr", 0) == 0) {
    disk.kind = DeviceKind::CdRom;
  } else if (type == std::to_string(kScsiTape)) {
    disk.kind = DeviceKind::Tape;
  }
  if (IsLoop(name)) disk.backingFile = ReadAttribute(dir / "loop" / "backing_file");

  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    // Only partition subfolders hold a "partition" file; entries such as queue or device are
    // skipped.
    if (!fs::exists(entry.path() / "partition", ec)) continue;
    PartitionInfo part;
    part.name = entry.path().filename().string();
    // The partition number is clamped into int; an unreadable one gives 0.
    part.number = static_cast<int>(std::min<uint64_t>(ReadNumber(entry.path() / "partition"), INT32_MAX));
    part.startSector = ReadNumber(entry.path() / "start");
    part.sectorCount = ReadNumber(entry.path() / "size");
    disk.partitions.push_back(std::move(part));
  }
  std::sort(disk.partitions.begin(), disk.partitions.end(),
            [](const PartitionInfo& a, const PartitionInfo& b) { return a.number < b.number; });
  const uint64_t blockSize = ReadNumber(dir / "queue" / "logical_block_size");
  // A missing logical_block_size reads as 0 and falls back to 512. A disk without partitions is
  // never opened.
  if (!disk.partitions.empty()) DescribePartitions(disk, blockSize ? static_cast<uint32_t>(blockSize) : 512);
  return disk;
}

void DiskCatalog::DescribePartitions(DiskInfo& disk, uint32_t blockSize) const {
  std::vector<PartitionEntry> table;
  try {
    auto source = FileSource::Open(DevicePath(disk.name));
    table = ReadPartitionTable(*source, blockSize);
  } catch (const ESourceError&) {
    return;  // not readable (by this user): listed without kinds
  }
  for (PartitionInfo& part : disk.partitions) {
    for (const PartitionEntry& entry : table) {
      // Matching is by partition number; if the table lists a number twice, the later entry wins.
      if (entry.number != part.number) continue;
      part.described = true;
      part.entry = entry;
    }
  }
}

template <typename Take>
void DiskCatalog::ReadPieces(const std::string& name, uint64_t start, uint64_t count,
                             const engine::ProgressEvent& progress, Take&& take) const {
  const std::string path = DevicePath(name);
  // Rejects a range whose end byte offset, (start + count) * 512, would not fit in 64 bits.
  if (start > UINT64_MAX / kSectorSize - count) {
    throw ESourceError("Cannot read " + path + ": " + engine::SystemErrorText(EINVAL), EINVAL);
  }
  auto source = FileSource::Open(path);
  ProgressMeter meter(progress, engine::ProgressKind::Load, "Reading " + path, count);
  meter.Start();
  // The buffer holds one piece of at most 2048 sectors and is reused for every piece.
  std::vector<uint8_t> piece(std::min(count, kPieceSectors) * kSectorSize);
  for (uint64_t done = 0; done < count;) {
    const uint64_t n = std::min(count - done, kPieceSectors);
    const size_t bytes = n * kSectorSize;
    const size_t got = source->ReadAt((start + done) * kSectorSize, piece.data(), bytes);
    if (got < bytes) {
      // Sectors past the end are not there to read; zeros in their place
      // would pass for data. Where a read that began past the end stopped
      // says nothing about the end: the device's size does.
      const uint64_t end = std::min(start + done + got / kSectorSize, source->Size() / kSectorSize);
      throw ESourceError("Cannot read " + path + ": it ends at sector " + std::to_string(end) + ", before sector " +
                             std::to_string(start + count),
                         EIO);
    }
    take(piece.data(), bytes);
    done += n;
    // The meter counts sectors, matching the total of count it was made with.
    meter.Advance(done);
  }
  meter.Finish();
}

void DiskCatalog::ReadSectors(const std::string& name, uint64_t start, uint32_t count, uint8_t* buffer,
                              const engine::ProgressEvent& progress) const {
  // The lambda advances the caller's pointer, so buffer must hold count * 512 bytes.
  ReadPieces(name, start, count, progress, [&buffer](const uint8_t* bytes, size_t n) {
    std::memcpy(buffer, bytes, n);
    buffer += n;
  });
}

void DiskCatalog::DumpSectors(const std::string& name, uint64_t start, uint64_t count, const std::string& target,
                              const engine::ProgressEvent& progress) const {
  // The device is opened before the file is made, so that a device that
  // cannot be read never leaves even a temporary file behind.
  std::unique_ptr<engine::AtomicFileWriter> writer;
  ReadPieces(name, start, count, progress, [&](const uint8_t* bytes, size_t n) {
    if (!writer) writer = std::make_unique<engine::AtomicFileWriter>(target);
    writer->Stream().WriteBuffer(bytes, static_cast<int64_t>(n));
  });
  // A count of 0 reads no piece, so the writer is made here and an empty file is committed. A
  // throw from ReadPieces skips Commit.
  if (!writer) writer = std::make_unique<engine::AtomicFileWriter>(target);
  writer->Commit();
}

}  // namespace sysdata
