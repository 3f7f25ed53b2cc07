#pragma once

// Assembles small but well-formed PE images for the version reader's tests
// and the fuzzer's seeds: DOS header, PE headers, a code section and an
// .rsrc section holding an icon entry and, if asked, a version resource.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace petest {

struct StringTable {
  std::u16string key = u"040904B0";
  std::vector<std::pair<std::u16string, std::u16string>> strings;  // name, value
};

struct VersionOptions {
  bool withFixedInfo = true;
  uint16_t major = 1;
  uint16_t minor = 2;
  uint16_t release = 3;
  uint16_t build = 4;
  uint32_t fileFlags = 0;
  uint32_t fileFlagsMask = 0x3F;
  std::vector<StringTable> tables = {StringTable{}};
  std::vector<uint32_t> translations;  // language in the low word, code page in the high word
};

// VS_VERSIONINFO laid out as a resource compiler writes it.
std::vector<uint8_t> BuildVersionResource(const VersionOptions& options);

struct ImageOptions {
  bool pe32Plus = false;
  bool withResources = true;                    // an .rsrc section with an icon entry
  std::optional<std::vector<uint8_t>> version;  // RT_VERSION data, if any
};

// The image and the file offsets of the structures that tests corrupt.
struct BuiltImage {
  std::vector<uint8_t> bytes;
  size_t peHeader = 0;                // "PE\0\0"
  size_t optionalHeader = 0;
  size_t dataDirectoryCount = 0;      // NumberOfRvaAndSizes
  size_t resourceDataDirectory = 0;   // RVA and size of the resource tree
  size_t resourceSectionHeader = 0;   // the .rsrc entry of the section table
  size_t resourceRoot = 0;
  size_t versionTypeEntry = 0;        // root entry with id 16
  size_t versionLanguageEntry = 0;    // entry of the language directory
  size_t versionDataEntry = 0;        // RVA, size, code page, reserved
  size_t versionData = 0;
  size_t versionDataEnd = 0;
};

BuiltImage BuildPeImage(const ImageOptions& options);

void Put16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value);
void Put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);
uint32_t Get32(const std::vector<uint8_t>& bytes, size_t offset);

// Offset of the first occurrence of the ASCII text as UTF-16LE, or npos.
size_t FindUtf16(const std::vector<uint8_t>& bytes, std::string_view ascii);

}  // namespace petest
