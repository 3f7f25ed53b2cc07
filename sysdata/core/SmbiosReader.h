#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sysdata/core/ByteSource.h"
#include "sysdata/core/SmbiosEntryPoint.h"
#include "sysdata/core/SmbiosStructureWalk.h"

namespace sysdata {

// Where the entry point was found.
enum class SmbiosOrigin {
  None,
  FirmwareTables,  // the kernel's copy: smbios_entry_point (and DMI) in the firmware-table folder
  LegacyScan,      // the legacy BIOS area 0xC0000-0xFFFFF of physical memory
};

// Finds the SMBIOS entry point and reads the structure table it points to.
// The kernel's copy of the entry point is used when it can be read (the
// only place SMBIOS 3 entry points of newer machines are found), otherwise
// the legacy BIOS area is scanned. The table comes from the kernel's DMI
// file along with its entry point, or else from physical memory.
class SmbiosReader {
 public:
  static constexpr uint64_t kScanStart = 0xC0000;
  static constexpr uint64_t kScanEnd = 0x100000;
  // The most read from physical memory for one table: far beyond any real
  // one, so that a broken maximum size cannot make it read gigabytes.
  static constexpr uint32_t kMaxTableRead = 1u << 20;

  // firmwareTables: the folder with smbios_entry_point and DMI; memory:
  // opens physical memory, read at the physical address.
  SmbiosReader(std::string firmwareTables, SourceOpener memory);

  // Starts from nothing, then searches and reads. Nothing found and sources
  // that cannot be read are no error: EntryPointFound() is then false, or
  // TableError() says why the table could not be read.
  void RefreshData();

  bool EntryPointFound() const { return entry_.has_value(); }
  SmbiosOrigin Origin() const { return origin_; }
  // Physical address of the entry point; 0 when none was found or it came
  // from the firmware-table folder.
  uint64_t EntryPointAddress() const;
  const std::optional<SmbiosEntryPoint>& EntryPoint() const { return entry_; }
  // From the entry point; 0 when none was found.
  uint64_t TableAddress() const { return entry_ ? entry_->tableAddress : 0; }
  uint32_t TableLength() const { return entry_ ? entry_->tableLength : 0; }
  uint16_t StructureCount() const { return entry_ ? entry_->structureCount : 0; }
  // "major.minor"; empty when none was found.
  std::string SMBIOSVersion() const;

  // The table's bytes once read; empty when there is none or it could not be read.
  const std::vector<uint8_t>& TableBytes() const { return table_; }
  bool TableRead() const { return tableRead_; }
  const std::string& TableError() const { return tableError_; }
  const std::vector<SmbiosStructure>& Structures() const { return structures_; }

 private:
  std::optional<SmbiosEntryPoint> EntryPointFromFirmwareTables();
  std::optional<SmbiosEntryPoint> ScanLegacyArea();
  void ReadTable();

  std::string firmwareTables_;
  SourceOpener memory_;
  std::optional<SmbiosEntryPoint> entry_;
  SmbiosOrigin origin_ = SmbiosOrigin::None;
  std::vector<uint8_t> table_;
  bool tableRead_ = false;
  std::string tableError_;
  std::vector<SmbiosStructure> structures_;
};

}  // namespace sysdata
