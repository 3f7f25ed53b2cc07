#pragma once

// Reads the version resource (VS_VERSIONINFO) of a PE image: a Windows
// .exe, .dll or any other file laid out as one. The bytes come from outside,
// so every offset and length is checked; malformed input yields no result
// (or the parts that could be read), never a read outside the data.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace sysdata {

struct PeVersionInfo {
  // False when the resource has no valid VS_FIXEDFILEINFO; the numbers and
  // the pre-release flag are then zero and the version line is empty.
  bool hasVersionNumbers = false;
  uint16_t major = 0;
  uint16_t minor = 0;
  uint16_t release = 0;
  uint16_t build = 0;
  // VS_FF_PRERELEASE set in both dwFileFlags and dwFileFlagsMask.
  bool preRelease = false;
  // UTF-8; empty when the string table lacks the value.
  std::string fileDescription;
  std::string legalCopyright;
};

// nullopt when the bytes are not a PE image or the image has no readable
// version resource.
std::optional<PeVersionInfo> ReadPeVersionInfo(const uint8_t* bytes, size_t size);

// Same, reading only the parts of the file it needs; nullopt also when the
// file cannot be opened.
std::optional<PeVersionInfo> ReadPeVersionInfo(const std::filesystem::path& file);

// "major.minor.release"; with the pre-release flag "… BETA build", or
// "… BETA" when the build number is 0; empty without version numbers.
std::string FormatPeVersion(const PeVersionInfo& info);

}  // namespace sysdata
