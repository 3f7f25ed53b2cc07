#pragma once

#include <cstdint>
#include <optional>

namespace sysdata {

class PhysicalMemoryReader;

enum class SmbiosEntryKind {
  Smbios2,  // "_SM_" with "_DMI_" 16 bytes on
  Smbios3,  // "_SM3_": 64-bit table address, a maximum table size, no count
  Legacy,   // "_DMI_" alone
};

struct SmbiosEntryPoint {
  SmbiosEntryKind kind = SmbiosEntryKind::Smbios2;
  // Where the entry point starts; a lone "_DMI_" is taken as the second half
  // of an entry point, so this lies 16 bytes before it.
  uint64_t address = 0;
  uint8_t major = 0;
  uint8_t minor = 0;
  uint64_t tableAddress = 0;
  uint32_t tableLength = 0;  // for SMBIOS 3 the table's maximum size
  uint16_t structureCount = 0;
};

// Searches the bytes a reader holds, at every byte position: first for an
// "_SM_" entry point, then "_SM3_", then a lone "_DMI_". Fields are read
// through the reader's accessors, so those it does not hold read as 0.
std::optional<SmbiosEntryPoint> FindSmbiosEntryPoint(const PhysicalMemoryReader& window);

// The entry point whose anchor text starts exactly at anchor, if there is one.
std::optional<SmbiosEntryPoint> SmbiosEntryPointAt(const PhysicalMemoryReader& window, uint64_t anchor);

}  // namespace sysdata
