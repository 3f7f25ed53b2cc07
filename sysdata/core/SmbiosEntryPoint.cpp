/*
 * Recognises SMBIOS entry points among the bytes a PhysicalMemoryReader holds and decodes each one
 * into an SmbiosEntryPoint by reading fields at fixed offsets from its anchor text. Anchor checks
 * and field reads both go through the reader's accessors, which answer 0 outside the buffer, so an
 * entry point cut off by the window gives zeros rather than an out-of-range read.
 */
#include "sysdata/core/SmbiosEntryPoint.h"

#include <cstring>
#include <string_view>

#include "sysdata/core/PhysicalMemoryReader.h"

namespace sysdata {

namespace {

// It compares through GetByte, so text that runs past the held bytes fails instead of being read
// beyond them.
bool TextAt(const PhysicalMemoryReader& window, uint64_t address, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (window.GetByte(address + i) != static_cast<uint8_t>(text[i])) return false;
  }
  return true;
}

SmbiosEntryPoint ReadSmbios2(const PhysicalMemoryReader& w, uint64_t a) {
  SmbiosEntryPoint e;
  e.kind = SmbiosEntryKind::Smbios2;
  e.address = a;
  e.major = w.GetByte(a + 6);
  e.minor = w.GetByte(a + 7);
  e.tableLength = w.GetWord(a + 22);
  e.tableAddress = w.GetDword(a + 24);
  e.structureCount = w.GetWord(a + 28);
  return e;
}

SmbiosEntryPoint ReadSmbios3(const PhysicalMemoryReader& w, uint64_t a) {
  SmbiosEntryPoint e;
  e.kind = SmbiosEntryKind::Smbios3;
  e.address = a;
  e.major = w.GetByte(a + 7);
  e.minor = w.GetByte(a + 8);
  e.tableLength = w.GetDword(a + 12);
  e.tableAddress = w.GetQword(a + 16);
  return e;
}

// dmi is where "_DMI_" starts; the fields sit where they would in the
// second half of an "_SM_" entry point.
SmbiosEntryPoint ReadLegacy(const PhysicalMemoryReader& w, uint64_t dmi) {
  SmbiosEntryPoint e;
  e.kind = SmbiosEntryKind::Legacy;
  // The address is clamped to 0 so that an anchor within the first 16 bytes of the address space
  // does not wrap the unsigned subtraction.
  e.address = dmi >= 16 ? dmi - 16 : 0;
  e.tableLength = w.GetWord(dmi + 6);
  e.tableAddress = w.GetDword(dmi + 8);
  e.structureCount = w.GetWord(dmi + 12);
  // The version is the BCD revision of the legacy entry point itself
  // (0x21 is 2.1); the bytes before it belong to something else.
  const uint8_t bcd = w.GetByte(dmi + 14);
  e.major = bcd >> 4;
  e.minor = bcd & 0x0F;
  return e;
}

}  // namespace

std::optional<SmbiosEntryPoint> SmbiosEntryPointAt(const PhysicalMemoryReader& window, uint64_t anchor) {
  // "_SM_" counts only with "_DMI_" 16 bytes on, and "_SM3_" can never match "_SM_" because their
  // fourth characters differ.
  if (TextAt(window, anchor, "_SM_") && TextAt(window, anchor + 16, "_DMI_")) return ReadSmbios2(window, anchor);
  if (TextAt(window, anchor, "_SM3_")) return ReadSmbios3(window, anchor);
  if (TextAt(window, anchor, "_DMI_")) return ReadLegacy(window, anchor);
  return std::nullopt;
}

std::optional<SmbiosEntryPoint> FindSmbiosEntryPoint(const PhysicalMemoryReader& window) {
  const std::vector<uint8_t>& bytes = window.Buffer();
  const uint64_t start = window.StartAddress();
  const auto find = [&](std::string_view text, auto&& accept) -> std::optional<SmbiosEntryPoint> {
    if (bytes.size() < text.size()) return std::nullopt;
    const uint8_t* at = bytes.data();
    // This is one past the last start where the whole text still fits: with 10 bytes and a 4-byte
    // text, starts 0 to 6 are tried, so memcmp never reads past the buffer.
    const uint8_t* end = bytes.data() + bytes.size() - text.size() + 1;
    while (at < end) {
      at = static_cast<const uint8_t*>(std::memchr(at, '_', static_cast<size_t>(end - at)));
      if (!at) break;
      if (std::memcmp(at, text.data(), text.size()) == 0) {
        // When accept refuses a match, the search goes on from the next byte.
        if (auto found = accept(start + static_cast<uint64_t>(at - bytes.data()))) return found;
      }
      ++at;
    }
    return std::nullopt;
  };
  // Each anchor form is searched over the whole buffer before the next form is tried, so an "_SM_"
  // anywhere wins over an earlier "_SM3_" or "_DMI_".
  if (auto e = find("_SM_", [&](uint64_t a) -> std::optional<SmbiosEntryPoint> {
        if (TextAt(window, a + 16, "_DMI_")) return ReadSmbios2(window, a);
        return std::nullopt;
      })) {
    return e;
  }
  if (auto e = find("_SM3_", [&](uint64_t a) -> std::optional<SmbiosEntryPoint> { return ReadSmbios3(window, a); })) {
    return e;
  }
  return find("_DMI_", [&](uint64_t a) -> std::optional<SmbiosEntryPoint> { return ReadLegacy(window, a); });
}

}  // namespace sysdata
