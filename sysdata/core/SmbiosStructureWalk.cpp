/*
 * Splits an SMBIOS structure table into its structures and formats them as a text listing.
 * WalkSmbiosStructures steps from header to header, naming each type through SmbiosTypeName and
 * using PlausibleHeader only to decide whether a stray zero may be skipped. FormatSmbiosListing
 * turns the resulting list into one line per structure.
 */
#include "sysdata/core/SmbiosStructureWalk.h"

#include <algorithm>
#include <cstdio>

namespace sysdata {

namespace {

constexpr uint8_t kEndOfTable = 127;
constexpr size_t kHeaderSize = 4;

const char* const kTypeNames[] = {
    "BIOS Information",
    "System Information",
    "Baseboard (or Module) Information",
    "System Enclosure or Chassis",
    "Processor Information",
    "Memory Controller Information",
    "Memory Module Information",
    "Cache Information",
    "Port Connector Information",
    "System Slots",
    "On Board Devices Information",
    "OEM Strings",
    "System Configuration Options",
    "BIOS Language Information",
    "Group Associations",
    "System Event Log",
    "Physical Memory Array",
    "Memory Device",
    "32-Bit Memory Error Information",
    "Memory Array Mapped Address",
    "Memory Device Mapped Address",
    "Built-in Pointing Device",
    "Portable Battery",
    "System Reset",
    "Hardware Security",
    "System Power Controls",
    "Voltage Probe",
    "Cooling Device",
    "Temperature Probe",
    "Electrical Current Probe",
    "Out-of-Band Remote Access",
    "Boot Integrity Services (BIS) Entry Point",
    "System Boot Information",
    "64-Bit Memory Error Information",
    "Management Device",
    "Management Device Component",
    "Management Device Threshold Data",
    "Memory Channel",
    "IPMI Device Information",
    "System Power Supply",
    "Additional Information",
    "Onboard Devices Extended Information",
    "Management Controller Host Interface",
    "TPM Device",
    "Processor Additional Information",
    "Firmware Inventory Information",
    "String Property",
};

// Whether a structure can start at: its header fits, declares a formatted
// area no shorter than itself, and is not a second BIOS structure (a table
// has one, and the stray zero is only looked for once it has been seen).
// Zero padding fails this, so it is not read as structures.
bool PlausibleHeader(const uint8_t* table, size_t end, size_t at) {
  return end - at >= kHeaderSize && table[at] != 0 && table[at + 1] >= kHeaderSize;
}

}  // namespace

std::string SmbiosTypeName(uint8_t type) {
  // A type below the table's size is named by its position, so 17 gives "Memory Device".
  if (type < std::size(kTypeNames)) return kTypeNames[type];
  if (type == 126) return "Inactive";
  if (type == kEndOfTable) return "End-of-Table";
  return "Unknown";
}

std::vector<SmbiosStructure> WalkSmbiosStructures(const uint8_t* table, size_t held, uint64_t length) {
  std::vector<SmbiosStructure> out;
  // The walk is bounded by whichever is shorter, the bytes held or the declared length.
  const size_t end = static_cast<size_t>(std::min<uint64_t>(held, length));
  bool biosSeen = false;
  size_t o = 0;
  while (end - o >= kHeaderSize) {
    const uint8_t type = table[o];
    const uint8_t formatted = table[o + 1];
    if (formatted < kHeaderSize) break;
    // The handle is little-endian: bytes 0x34 0x12 give 0x1234.
    const auto handle = static_cast<uint16_t>(table[o + 2] | table[o + 3] << 8);
    SmbiosStructure s{static_cast<uint32_t>(o), type, formatted, handle, SmbiosTypeName(type)};
    // A formatted area that runs past the end is listed as truncated, and its strings are not
    // looked for.
    if (formatted > end - o) {
      s.truncated = true;
      out.push_back(std::move(s));
      break;
    }
    if (type == kEndOfTable) {
      out.push_back(std::move(s));
      break;
    }
    if (type == 0) biosSeen = true;
    size_t next = o + formatted;
    // Such a type 5 structure continues directly at the next header, with no string set to skip.
    if (type == 5 && next < end && table[next] > 5 && table[next] != 0x20) {
      out.push_back(std::move(s));
      o = next;
      continue;
    }
    while (next + 1 < end && (table[next] != 0 || table[next + 1] != 0)) ++next;
    s.truncated = next + 1 >= end;
    out.push_back(std::move(s));
    if (out.back().truncated) break;
    o = next + 2;
    // At most one zero is skipped. If no plausible header follows, the walk reads the zero as a
    // type and, in zero padding, stops on its formatted length of 0.
    if (biosSeen && o < end && table[o] == 0 && PlausibleHeader(table, end, o + 1)) ++o;
  }
  return out;
}

std::string FormatSmbiosListing(const std::string& version, uint64_t tableBytes,
                                const std::vector<SmbiosStructure>& structures) {
  std::string text = "SMBIOS " + version + " structure table: " + std::to_string(tableBytes) + " bytes, " +
                     std::to_string(structures.size()) + (structures.size() == 1 ? " structure\n" : " structures\n");
  text += "Offset    Type  Handle  Length  Name\n";
  char line[96];
  for (const SmbiosStructure& s : structures) {
    // The fixed fields take at most 32 characters, well inside the buffer. The name is appended
    // separately, so its length is not limited by the buffer.
    std::snprintf(line, sizeof line, "%08X  %4u  0x%04X  %6u  ", s.offset, s.type, s.handle, s.length);
    text += line;
    text += s.name;
    if (s.truncated) text += " (truncated)";
    text += '\n';
  }
  return text;
}

}  // namespace sysdata
