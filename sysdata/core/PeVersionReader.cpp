#include "sysdata/core/PeVersionReader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

namespace sysdata {
namespace {

// ---------------------------------------------------------------------------
// Bounded access to the image. Offsets are 64-bit so that sums of 32-bit
// fields from the file can never wrap.

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Copies exactly count bytes at offset, or nothing and returns false.
  virtual bool Read(uint64_t offset, void* out, size_t count) const = 0;

 protected:
  bool Inside(uint64_t offset, size_t count) const { return offset <= Size() && count <= Size() - offset; }
};

class MemorySource final : public ByteSource {
 public:
  MemorySource(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(bytes ? size : 0) {}
  uint64_t Size() const override { return size_; }
  bool Read(uint64_t offset, void* out, size_t count) const override {
    if (!Inside(offset, count)) return false;
    if (count) std::copy_n(bytes_ + offset, count, static_cast<uint8_t*>(out));
    return true;
  }

 private:
  const uint8_t* bytes_;
  size_t size_;
};

// Reads on demand: only headers, directories and the version data are
// touched, however large the file.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(const std::filesystem::path& file) : stream_(file, std::ios::binary) {
    if (!stream_) return;
    stream_.seekg(0, std::ios::end);
    const auto end = stream_.tellg();
    size_ = end > 0 ? static_cast<uint64_t>(end) : 0;
  }
  bool IsOpen() const { return stream_.is_open(); }
  uint64_t Size() const override { return size_; }
  bool Read(uint64_t offset, void* out, size_t count) const override {
    if (!Inside(offset, count)) return false;
    stream_.clear();
    stream_.seekg(static_cast<std::streamoff>(offset));
    stream_.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
    return stream_.gcount() == static_cast<std::streamsize>(count);
  }

 private:
  mutable std::ifstream stream_;
  uint64_t size_ = 0;
};

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | static_cast<uint32_t>(Le16(p + 2)) << 16; }

// ---------------------------------------------------------------------------
// PE headers and the section table.

struct Section {
  uint32_t virtualAddress;
  uint32_t virtualSize;
  uint32_t rawSize;
  uint32_t rawPointer;
};

struct FileSpan {
  uint64_t offset;
  uint64_t length;
};

struct ImageLayout {
  uint32_t resourceRva = 0;
  std::vector<Section> sections;

  // The file bytes behind an RVA, up to the end of its section's raw data.
  std::optional<FileSpan> Map(uint32_t rva) const {
    for (const Section& s : sections) {
      if (rva < s.virtualAddress) continue;
      const uint64_t delta = rva - s.virtualAddress;
      // A zero virtual size means the raw size is the extent (old linkers).
      const uint64_t mapped = s.virtualSize ? std::min(s.virtualSize, s.rawSize) : s.rawSize;
      const uint64_t extent = s.virtualSize ? s.virtualSize : s.rawSize;
      if (delta >= extent) continue;
      if (delta >= mapped) return std::nullopt;  // in the zero-filled tail
      return FileSpan{uint64_t{s.rawPointer} + delta, mapped - delta};
    }
    return std::nullopt;
  }
};

constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr uint32_t kResourceDirectoryIndex = 2;

std::optional<ImageLayout> ReadLayout(const ByteSource& source) {
  std::array<uint8_t, 64> dos;
  if (!source.Read(0, dos.data(), dos.size()) || dos[0] != 'M' || dos[1] != 'Z') return std::nullopt;

  const uint64_t peOffset = Le32(&dos[0x3C]);
  std::array<uint8_t, 24> fileHeader;  // signature + COFF header
  if (!source.Read(peOffset, fileHeader.data(), fileHeader.size())) return std::nullopt;
  if (Le32(&fileHeader[0]) != 0x00004550) return std::nullopt;  // "PE\0\0"
  const uint16_t sectionCount = Le16(&fileHeader[6]);
  const uint16_t optionalHeaderSize = Le16(&fileHeader[20]);

  const uint64_t optionalHeader = peOffset + fileHeader.size();
  std::array<uint8_t, 2> magicBytes;
  if (!source.Read(optionalHeader, magicBytes.data(), magicBytes.size())) return std::nullopt;
  const uint16_t magic = Le16(magicBytes.data());
  size_t directories;
  if (magic == kPe32Magic) {
    directories = 96;
  } else if (magic == kPe32PlusMagic) {
    directories = 112;
  } else {
    return std::nullopt;
  }
  const size_t needed = directories + (kResourceDirectoryIndex + 1) * 8;
  if (optionalHeaderSize < needed) return std::nullopt;
  std::vector<uint8_t> header(needed);
  if (!source.Read(optionalHeader, header.data(), header.size())) return std::nullopt;
  if (Le32(&header[directories - 4]) <= kResourceDirectoryIndex) return std::nullopt;  // NumberOfRvaAndSizes

  ImageLayout layout;
  layout.resourceRva = Le32(&header[directories + kResourceDirectoryIndex * 8]);
  if (layout.resourceRva == 0) return std::nullopt;

  const uint64_t sectionTable = optionalHeader + optionalHeaderSize;
  for (uint64_t i = 0; i < sectionCount; ++i) {
    std::array<uint8_t, 40> entry;
    if (!source.Read(sectionTable + i * entry.size(), entry.data(), entry.size())) break;
    layout.sections.push_back({Le32(&entry[12]), Le32(&entry[8]), Le32(&entry[16]), Le32(&entry[20])});
  }
  return layout;
}

// ---------------------------------------------------------------------------
// The resource tree: type, name, language. Its offsets are relative to the
// tree's root and must stay inside the root's section. The walk descends
// exactly three levels, so an entry pointing back at an ancestor cannot
// loop: it only ends up where a data entry was due, and is rejected there.

constexpr uint32_t kSubdirectoryFlag = 0x80000000u;
constexpr uint32_t kVersionResourceType = 16;  // RT_VERSION

struct ResourceTree {
  const ByteSource& source;
  FileSpan span;

  bool Read(uint64_t offset, void* out, size_t count) const {
    return offset <= span.length && count <= span.length - offset && source.Read(span.offset + offset, out, count);
  }

  // OffsetToData of the entry with the given numeric id, or of the first
  // entry when no id is given.
  std::optional<uint32_t> Entry(uint32_t directory, std::optional<uint32_t> id) const {
    std::array<uint8_t, 16> header;
    if (!Read(directory, header.data(), header.size())) return std::nullopt;
    const uint32_t count = uint32_t{Le16(&header[12])} + Le16(&header[14]);
    for (uint32_t i = 0; i < count; ++i) {
      std::array<uint8_t, 8> entry;
      if (!Read(uint64_t{directory} + header.size() + uint64_t{i} * entry.size(), entry.data(), entry.size())) break;
      if (!id || Le32(&entry[0]) == *id) return Le32(&entry[4]);
    }
    return std::nullopt;
  }

  std::optional<uint32_t> Subdirectory(uint32_t directory, std::optional<uint32_t> id) const {
    const auto target = Entry(directory, id);
    if (!target || !(*target & kSubdirectoryFlag)) return std::nullopt;
    return *target & ~kSubdirectoryFlag;
  }
};

struct DataEntry {
  uint32_t rva;
  uint32_t size;
};

std::optional<DataEntry> FindVersionResource(const ByteSource& source, const ImageLayout& layout) {
  const auto root = layout.Map(layout.resourceRva);
  if (!root) return std::nullopt;
  const ResourceTree tree{source, *root};
  const auto names = tree.Subdirectory(0, kVersionResourceType);
  if (!names) return std::nullopt;
  const auto languages = tree.Subdirectory(*names, std::nullopt);
  if (!languages) return std::nullopt;
  const auto data = tree.Entry(*languages, std::nullopt);
  if (!data || (*data & kSubdirectoryFlag)) return std::nullopt;
  std::array<uint8_t, 16> entry;
  if (!tree.Read(*data, entry.data(), entry.size())) return std::nullopt;
  return DataEntry{Le32(&entry[0]), Le32(&entry[4])};
}

// ---------------------------------------------------------------------------
// VS_VERSIONINFO: nested blocks of wLength, wValueLength, wType, a
// NUL-terminated UTF-16 key, the value and the children, each 32-bit aligned
// from the start of the resource.

// wLength is 16-bit, so the whole resource never needs more than this.
constexpr size_t kMaxVersionData = 0x10000;

struct VersionBlock {
  size_t end = 0;  // one past the block's last byte
  uint16_t valueLength = 0;
  std::u16string key;
  size_t valueStart = 0;     // no further than end
  size_t childrenStart = 0;  // no further than end
};

size_t AlignUp4(size_t offset) { return (offset + 3) & ~size_t{3}; }

// The block at offset, which must lie wholly before limit.
std::optional<VersionBlock> ReadBlock(const std::vector<uint8_t>& data, size_t offset, size_t limit) {
  if (offset > limit || limit - offset < 6) return std::nullopt;
  const uint16_t length = Le16(&data[offset]);
  if (length < 6 || length > limit - offset) return std::nullopt;
  VersionBlock block;
  block.end = offset + length;
  block.valueLength = Le16(&data[offset + 2]);
  size_t pos = offset + 6;
  while (block.end - pos >= 2) {
    const char16_t unit = Le16(&data[pos]);
    pos += 2;
    if (unit == 0) break;
    block.key.push_back(unit);
  }
  block.valueStart = std::min(AlignUp4(pos), block.end);
  // Strings count their value in characters, but only blocks with binary
  // values (the root, Var) and empty ones (the tables) have children we read.
  block.childrenStart = std::min(AlignUp4(block.valueStart + block.valueLength), block.end);
  return block;
}

// Calls visit for each child until it returns true.
template <typename Visit>
void ForEachChild(const std::vector<uint8_t>& data, const VersionBlock& parent, Visit visit) {
  size_t pos = parent.childrenStart;
  while (const auto child = ReadBlock(data, pos, parent.end)) {
    if (visit(*child)) return;
    pos = AlignUp4(child->end);  // a block is at least 6 bytes, so this advances
  }
}

bool KeyIs(const std::u16string& key, std::string_view ascii) {
  return std::equal(key.begin(), key.end(), ascii.begin(), ascii.end(), [](char16_t a, char b) {
    const auto lower = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    return lower(a) == lower(static_cast<unsigned char>(b));
  });
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The value of a String block: UTF-16LE up to the first NUL or the block's
// end (writers disagree on whether wValueLength counts bytes or characters).
// Unpaired surrogates become U+FFFD.
std::string StringValue(const std::vector<uint8_t>& data, const VersionBlock& block) {
  std::string text;
  if (block.valueLength == 0) return text;
  constexpr char32_t kReplacement = 0xFFFD;
  char16_t pendingHigh = 0;
  for (size_t pos = block.valueStart; block.end - pos >= 2; pos += 2) {
    const char16_t unit = Le16(&data[pos]);
    if (unit == 0) break;
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (pendingHigh && low) {
      AppendUtf8(text, 0x10000 + ((char32_t{pendingHigh} - 0xD800) << 10) + (unit - 0xDC00));
      pendingHigh = 0;
      continue;
    }
    if (pendingHigh) AppendUtf8(text, kReplacement);
    pendingHigh = high ? unit : 0;
    if (!high) AppendUtf8(text, low ? kReplacement : unit);
  }
  if (pendingHigh) AppendUtf8(text, kReplacement);
  return text;
}

constexpr uint32_t kFixedInfoSignature = 0xFEEF04BDu;
constexpr size_t kFixedInfoSize = 52;
constexpr uint32_t kPreReleaseFlag = 0x2;  // VS_FF_PRERELEASE

void ReadFixedInfo(const std::vector<uint8_t>& data, const VersionBlock& root, PeVersionInfo& info) {
  if (root.valueLength < kFixedInfoSize || root.end - root.valueStart < kFixedInfoSize) return;
  const uint8_t* fixed = &data[root.valueStart];
  if (Le32(fixed) != kFixedInfoSignature) return;
  const uint32_t versionMs = Le32(fixed + 8);
  const uint32_t versionLs = Le32(fixed + 12);
  const uint32_t flagsMask = Le32(fixed + 24);
  const uint32_t flags = Le32(fixed + 28);
  info.hasVersionNumbers = true;
  info.major = static_cast<uint16_t>(versionMs >> 16);
  info.minor = static_cast<uint16_t>(versionMs);
  info.release = static_cast<uint16_t>(versionLs >> 16);
  info.build = static_cast<uint16_t>(versionLs);
  info.preRelease = (flags & flagsMask & kPreReleaseFlag) != 0;
}

// The string table key ("040904B0") of the first VarFileInfo\Translation
// entry, or empty when there is none.
std::string TranslationKey(const std::vector<uint8_t>& data, const VersionBlock& root) {
  std::string key;
  ForEachChild(data, root, [&](const VersionBlock& var) {
    if (!KeyIs(var.key, "VarFileInfo")) return false;
    ForEachChild(data, var, [&](const VersionBlock& translation) {
      if (!KeyIs(translation.key, "Translation") || translation.valueLength < 4 ||
          translation.end - translation.valueStart < 4)
        return false;
      const uint8_t* value = &data[translation.valueStart];
      char text[9];
      std::snprintf(text, sizeof text, "%04X%04X", Le16(value), Le16(value + 2));
      key = text;
      return true;
    });
    return true;
  });
  return key;
}

void ReadStrings(const std::vector<uint8_t>& data, const VersionBlock& root, PeVersionInfo& info) {
  const std::string wanted = TranslationKey(data, root);
  std::optional<VersionBlock> table;
  ForEachChild(data, root, [&](const VersionBlock& stringFileInfo) {
    if (!KeyIs(stringFileInfo.key, "StringFileInfo")) return false;
    ForEachChild(data, stringFileInfo, [&](const VersionBlock& candidate) {
      const bool matches = !wanted.empty() && KeyIs(candidate.key, wanted);
      if (!table || matches) table = candidate;
      return matches || wanted.empty();
    });
    return true;
  });
  if (!table) return;
  ForEachChild(data, *table, [&](const VersionBlock& entry) {
    if (KeyIs(entry.key, "FileDescription") && info.fileDescription.empty()) {
      info.fileDescription = StringValue(data, entry);
    } else if (KeyIs(entry.key, "LegalCopyright") && info.legalCopyright.empty()) {
      info.legalCopyright = StringValue(data, entry);
    }
    return false;
  });
}

std::optional<PeVersionInfo> ParseVersionData(const std::vector<uint8_t>& data) {
  const auto root = ReadBlock(data, 0, data.size());
  if (!root || !KeyIs(root->key, "VS_VERSION_INFO")) return std::nullopt;
  PeVersionInfo info;
  ReadFixedInfo(data, *root, info);
  ReadStrings(data, *root, info);
  return info;
}

std::optional<PeVersionInfo> ReadFrom(const ByteSource& source) {
  const auto layout = ReadLayout(source);
  if (!layout) return std::nullopt;
  const auto resource = FindVersionResource(source, *layout);
  if (!resource) return std::nullopt;
  const auto span = layout->Map(resource->rva);
  if (!span) return std::nullopt;
  // A resource cut short by its section or the file end is not read at all:
  // its root block no longer fits, so nothing half-written is reported.
  const uint64_t length = std::min({uint64_t{resource->size}, span->length, uint64_t{kMaxVersionData}});
  std::vector<uint8_t> data(static_cast<size_t>(length));
  if (!source.Read(span->offset, data.data(), data.size())) {
    if (span->offset >= source.Size()) return std::nullopt;
    data.resize(static_cast<size_t>(std::min(length, source.Size() - span->offset)));
    if (!source.Read(span->offset, data.data(), data.size())) return std::nullopt;
  }
  return ParseVersionData(data);
}

}  // namespace

std::optional<PeVersionInfo> ReadPeVersionInfo(const uint8_t* bytes, size_t size) {
  return ReadFrom(MemorySource(bytes, size));
}

std::optional<PeVersionInfo> ReadPeVersionInfo(const std::filesystem::path& file) {
  const FileSource source(file);
  if (!source.IsOpen()) return std::nullopt;
  return ReadFrom(source);
}

std::string FormatPeVersion(const PeVersionInfo& info) {
  if (!info.hasVersionNumbers) return {};
  std::string text = std::to_string(info.major) + "." + std::to_string(info.minor) + "." + std::to_string(info.release);
  if (info.preRelease) {
    text += " BETA";
    if (info.build != 0) text += " " + std::to_string(info.build);
  }
  return text;
}

}  // namespace sysdata
