#include "sysdata/core/SmbiosReader.h"

#include <algorithm>

#include "sysdata/core/FileSource.h"
#include "sysdata/core/PhysicalMemoryReader.h"

namespace sysdata {

namespace {

// An entry point is at most 31 bytes; SMBIOS 3 tables can be large, but the
// kernel's copy of one stays far below this.
constexpr size_t kMaxEntryPointFile = 4096;
constexpr size_t kMaxTableFile = size_t{64} << 20;
constexpr uint64_t kWindow = 0x10000;
// Windows overlap by an entry point's length less one, so that one lying
// across a window border is found whole in the first of them.
constexpr uint64_t kOverlap = 31;

}  // namespace

SmbiosReader::SmbiosReader(std::string firmwareTables, SourceOpener memory)
    : firmwareTables_(std::move(firmwareTables)), memory_(std::move(memory)) {}

uint64_t SmbiosReader::EntryPointAddress() const {
  return origin_ == SmbiosOrigin::LegacyScan && entry_ ? entry_->address : 0;
}

std::string SmbiosReader::SMBIOSVersion() const {
  if (!entry_) return {};
  return std::to_string(entry_->major) + "." + std::to_string(entry_->minor);
}

void SmbiosReader::RefreshData() {
  entry_.reset();
  origin_ = SmbiosOrigin::None;
  table_.clear();
  tableRead_ = false;
  tableError_.clear();
  structures_.clear();

  if ((entry_ = EntryPointFromFirmwareTables())) {
    origin_ = SmbiosOrigin::FirmwareTables;
  } else if ((entry_ = ScanLegacyArea())) {
    origin_ = SmbiosOrigin::LegacyScan;
  } else {
    return;
  }
  ReadTable();
  if (tableRead_) structures_ = WalkSmbiosStructures(table_.data(), table_.size(), entry_->tableLength);
}

std::optional<SmbiosEntryPoint> SmbiosReader::EntryPointFromFirmwareTables() {
  std::string bytes;
  try {
    bytes = ReadWholeFile(firmwareTables_ + "/smbios_entry_point", kMaxEntryPointFile);
  } catch (const ESourceError&) {
    return std::nullopt;  // not there or not readable: scan memory instead
  }
  PhysicalMemoryReader file(SourceOpener{});
  file.AssignBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), 0, bytes.size());
  auto entry = SmbiosEntryPointAt(file, 0);
  if (entry) entry->address = 0;
  return entry;
}

std::optional<SmbiosEntryPoint> SmbiosReader::ScanLegacyArea() {
  // Every window is read first, so that a real "_SM_" anywhere in the area
  // wins over a "_DMI_" text that happens to lie in an earlier window.
  std::vector<PhysicalMemoryReader> windows;
  for (uint64_t w = kScanStart; w < kScanEnd; w += kWindow) {
    PhysicalMemoryReader window(memory_);
    window.SetStartAddress(w);
    window.SetMemorySize(std::min(kWindow + kOverlap, kScanEnd - w));
    // A window that cannot be read is left out; the others are still searched.
    if (window.RefreshData()) windows.push_back(std::move(window));
  }
  for (const auto& window : windows) {
    if (auto entry = FindSmbiosEntryPoint(window); entry && entry->kind != SmbiosEntryKind::Legacy) return entry;
  }
  for (const auto& window : windows) {
    if (auto entry = FindSmbiosEntryPoint(window)) return entry;
  }
  return std::nullopt;
}

void SmbiosReader::ReadTable() {
  // An entry point without a table address has no table to read.
  if (entry_->tableAddress == 0 || entry_->tableLength == 0) return;
  if (origin_ == SmbiosOrigin::FirmwareTables) {
    try {
      const std::string bytes = ReadWholeFile(firmwareTables_ + "/DMI", kMaxTableFile);
      table_.assign(bytes.begin(), bytes.end());
      tableRead_ = true;
      return;
    } catch (const ESourceError&) {
      // The kernel did not copy the table: read it where the entry point says.
    }
  }
  PhysicalMemoryReader reader(memory_);
  reader.SetStartAddress(entry_->tableAddress);
  reader.SetMemorySize(std::min(entry_->tableLength, kMaxTableRead));
  if (!reader.RefreshData()) {
    tableError_ = reader.LastError();
    return;
  }
  table_ = reader.Buffer();
  tableRead_ = true;
}

}  // namespace sysdata
