/*
 * Turns the typed start sector and count of a disk dump into a checked request with its file name.
 * Both texts are decimal and bounded, so the dump's end byte offset fits a signed 64-bit file
 * offset.
 */
#include "sysdata/core/DiskDumpRequest.h"

#include "sysdata/core/ConvertError.h"

namespace sysdata {

namespace {

// The largest start sector whose byte offset still fits a file offset.
constexpr uint64_t kMaxStartSector = (UINT64_C(1) << 63) / 512 - kMaxDumpSectors;

uint64_t ParseDecimal(const char* label, const std::string& text, uint64_t max) {
  const size_t first = text.find_first_not_of(" \t");
  const size_t last = text.find_last_not_of(" \t");
  const std::string digits = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  uint64_t value = 0;
  bool ok = !digits.empty();
  for (char c : digits) {
    // The test value <= (max - d) / 10 keeps value * 10 + d within max. With max 100, "100"
    // passes, but "101" fails at its last digit, since 10 > 99 / 10.
    ok = ok && c >= '0' && c <= '9' && value <= (max - static_cast<uint64_t>(c - '0')) / 10;
    if (!ok) break;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (!ok) throw EConvertError(std::string(label) + " '" + text + "' is not a valid number.");
  return value;
}

std::string SafeFileName(std::string name) {
  for (char& c : name) {
    if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  }
  return name;
}

}  // namespace

DiskDumpRequest MakeDiskDumpRequest(const std::string& device, const std::string& displayName,
                                    const std::string& startText, const std::string& countText) {
  DiskDumpRequest r;
  r.device = device;
  r.displayName = displayName;
  // The start bound is 2^63 / 512 = 2^54 sectors less kMaxDumpSectors (2^53), leaving 2^53. A
  // start at the bound plus the largest count ends at 2^54 sectors, which is 2^63 bytes.
  r.startSector = ParseDecimal("Starting sector:", startText, kMaxStartSector);
  // Any count that is a number gets the range message, however long it is.
  const uint64_t count = ParseDecimal("Sectors to read:", countText, UINT64_MAX);
  if (count < 1 || count > kMaxDumpSectors) {
    throw EConvertError("Sectors to read: " + std::to_string(count) + " is out of range; between 1 and " +
                        std::to_string(kMaxDumpSectors) + " sectors can be read.");
  }
  r.sectorCount = count;
  // Example: display name "sda1", start 2048 and count 100 give "sda1 (Sector 2048-2148).dump".
  r.fileName = SafeFileName(displayName) + " (Sector " + std::to_string(r.startSector) + "-" +
               std::to_string(r.startSector + count) + ").dump";
  return r;
}

}  // namespace sysdata
