/*
 * Turns a choice of the memory dump dialog into a start address, byte count and file name. The
 * fixed regions ignore the typed texts. The SMBIOS region takes the table address and length
 * passed in, unchanged. Only Custom parses hex and checks the size.
 */
#include "sysdata/core/MemoryDumpRequest.h"

#include "sysdata/core/ConvertError.h"
#include "sysdata/core/PhysicalMemoryReader.h"

namespace sysdata {

namespace {

constexpr size_t kMaxHexDigits = 8;

// Up to eight hex digits, blanks around them allowed.
uint64_t ParseHex(const char* label, const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  const size_t last = text.find_last_not_of(" \t");
  const std::string digits = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  uint64_t value = 0;
  // At most eight digits keep value within 0xFFFFFFFF, so the loop needs no overflow check. Empty
  // or all-blank text fails.
  bool ok = !digits.empty() && digits.size() <= kMaxHexDigits;
  for (char c : digits) {
    if (!ok) break;
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    ok = digit >= 0;
    // An invalid character still adds to value here, but ok is now false. The next pass breaks,
    // and the function throws instead of returning that value.
    value = value * 16 + static_cast<uint64_t>(digit);
  }
  if (!ok) throw EConvertError(std::string(label) + " '" + text + "' is not a valid hexadecimal number.");
  return value;
}

}  // namespace

MemoryDumpRequest MakeMemoryDumpRequest(MemoryRegion region, const std::string& startText,
                                        const std::string& sizeText, uint64_t smbiosTableAddress,
                                        uint64_t smbiosTableLength) {
  MemoryDumpRequest r;
  r.region = region;
  switch (region) {
    case MemoryRegion::Bios:
      r.start = 0xF0000;
      r.size = 0xFFFF;
      r.fileName = "BIOS.dump";
      break;
    case MemoryRegion::SystemManagementBios:
      r.start = smbiosTableAddress;
      r.size = smbiosTableLength;
      r.fileName = "SMBIOS.dump";
      break;
    case MemoryRegion::VideoBios:
      r.start = 0xC0000;
      r.size = 0x7FFF;
      r.fileName = "VIDEOBIOS.dump";
      break;
    case MemoryRegion::Custom:
      r.start = ParseHex("Start:", startText);
      r.size = ParseHex("Size:", sizeText);
      if (r.size > PhysicalMemoryReader::kMaxSize) {
        throw EConvertError("Size: at most " + HexAddress(PhysicalMemoryReader::kMaxSize) +
                            " bytes can be dumped, as much as a document holds.");
      }
      // With both parts at most 0xFFFFFFFF, start + size cannot wrap. Start 0x1000 and size 0x200
      // give "00001000-00001200.dump".
      r.fileName = HexAddress(r.start) + "-" + HexAddress(r.start + r.size) + ".dump";
      break;
  }
  return r;
}

}  // namespace sysdata
