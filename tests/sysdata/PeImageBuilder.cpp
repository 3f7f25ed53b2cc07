/*
 * Builds little-endian test inputs for the PE version reader. The first is a VS_VERSIONINFO blob:
 * BuildVersionResource turns VersionOptions into a tree of Block values, and Emit serialises that
 * tree recursively, writing each block's length back once its children are written. The second is
 * a small PE image: BuildPeImage first lays out the resource tree with BuildResources, whose
 * recorded offsets are relative to the start of the tree. It then writes the DOS header, PE
 * headers, section table, code page and tree, and rebases those offsets to file offsets so tests
 * can overwrite exact fields. Put16, Put32 and Get32 edit or read values in place through
 * bounds-checked at().
 */
#include "tests/sysdata/PeImageBuilder.h"

#include <algorithm>

namespace petest {
namespace {

// Writes the low byte first, so 0x1234 becomes the bytes 34 12.
void Append16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Append32(std::vector<uint8_t>& out, uint32_t value) {
  Append16(out, static_cast<uint16_t>(value));
  Append16(out, static_cast<uint16_t>(value >> 16));
}

// Each UTF-16 code unit is written as it stands, so a surrogate pair gives two units, followed by
// a zero terminator; an empty string still yields two zero bytes.
void AppendText(std::vector<uint8_t>& out, const std::u16string& text) {
  for (char16_t unit : text) Append16(out, unit);
  Append16(out, 0);
}

// Rounds the size up to the next multiple of alignment and zero-fills the gap, e.g. 38 becomes 40
// for alignment 4; an aligned size is left unchanged.
void PadTo(std::vector<uint8_t>& out, size_t alignment) {
  out.resize((out.size() + alignment - 1) / alignment * alignment);
}

// One block of the version resource tree.
struct Block {
  std::u16string key;
  uint16_t type = 0;  // 1 for text values
  // The unit depends on the caller: StringBlock counts UTF-16 units including the terminator,
  // while the fixed info and Translation count bytes.
  uint16_t valueLength = 0;
  std::vector<uint8_t> value;
  // Emitted after the value, in vector order, each one aligned to 4 bytes.
  std::vector<Block> children;
};

// Lays out the block as padding, a three-word header, the key, padding to 4, the value and then
// the children. For example, Translation with one entry takes 6 + 24 = 30 bytes up to its value,
// is padded to 32, and ends at 36.
void Emit(std::vector<uint8_t>& out, const Block& block) {
  // Padding comes before start is recorded, so the block begins 4-aligned and its length does not
  // count the gap left by the previous sibling.
  PadTo(out, 4);
  const size_t start = out.size();
  Append16(out, 0);  // wLength, patched below
  Append16(out, block.valueLength);
  Append16(out, block.type);
  AppendText(out, block.key);
  PadTo(out, 4);
  out.insert(out.end(), block.value.begin(), block.value.end());
  for (const Block& child : block.children) Emit(out, child);
  // Written last so that wLength covers every child. The cast truncates totals above 65535.
  Put16(out, start, static_cast<uint16_t>(out.size() - start));
}

// The value holds 2 * (size + 1) bytes while valueLength counts units, e.g. text of three
// characters gives valueLength 4 and 8 bytes.
Block StringBlock(const std::u16string& name, const std::u16string& text) {
  Block block{name, 1, static_cast<uint16_t>(text.size() + 1), {}, {}};
  AppendText(block.value, text);
  return block;
}

// Raw file data is placed at multiples of 0x200 and virtual addresses at multiples of 0x1000. The
// code section sits at RVA 0x1000 and the resource tree at RVA 0x2000; the PE signature starts at
// file offset 0x80.
constexpr uint32_t kFileAlignment = 0x200;
constexpr uint32_t kSectionAlignment = 0x1000;
constexpr uint32_t kTextRva = 0x1000;
constexpr uint32_t kResourceRva = 0x2000;
constexpr size_t kPeHeader = 0x80;

// The offsets are relative to the start of bytes and stay 0 when no entry has type 16.
struct ResourceLayout {
  std::vector<uint8_t> bytes;
  size_t versionTypeEntry = 0;
  size_t versionLanguageEntry = 0;
  size_t versionDataEntry = 0;
  size_t versionData = 0;
};

// Writes the 16-byte directory header with only the id-entry count set; the 8-byte entries are
// appended by the caller.
void AppendDirectory(std::vector<uint8_t>& out, uint16_t idEntries) {
  Append32(out, 0);  // characteristics
  Append32(out, 0);  // time stamp
  Append32(out, 0);  // major, minor version
  Append16(out, 0);  // named entries
  Append16(out, idEntries);
}

// Root → type → name 1 → language 0x409 → data, for each (type, data).
ResourceLayout BuildResources(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& resources) {
  ResourceLayout layout;
  auto& out = layout.bytes;
  const size_t typeCount = resources.size();
  const size_t rootSize = 16 + 8 * typeCount;
  const size_t directorySize = 16 + 8;
  const size_t dataEntries = rootSize + 2 * directorySize * typeCount;

  AppendDirectory(out, static_cast<uint16_t>(typeCount));
  for (size_t i = 0; i < typeCount; ++i) {
    // Only the last entry of type 16 is remembered.
    if (resources[i].first == 16) layout.versionTypeEntry = out.size();
    Append32(out, resources[i].first);
    // The high bit marks a subdirectory; each type owns two 24-byte directories, so type i's name
    // directory starts at rootSize + 48 * i.
    Append32(out, 0x80000000u | static_cast<uint32_t>(rootSize + 2 * directorySize * i));
  }
  for (size_t i = 0; i < typeCount; ++i) {
    AppendDirectory(out, 1);
    Append32(out, 1);
    // The offset field sits at out.size(), so out.size() + 4 is where the language directory
    // appended next begins.
    Append32(out, 0x80000000u | static_cast<uint32_t>(out.size() + 4));
    AppendDirectory(out, 1);
    if (resources[i].first == 16) layout.versionLanguageEntry = out.size();
    Append32(out, 0x409);
    // Without the high bit, this points at a data entry: 16 bytes per type, in input order.
    Append32(out, static_cast<uint32_t>(dataEntries + 16 * i));
  }
  // Payload offsets advance by each size rounded up to 4, matching the PadTo calls in the last
  // loop.
  size_t data = dataEntries + 16 * typeCount;
  for (const auto& [type, bytes] : resources) {
    if (type == 16) {
      layout.versionDataEntry = out.size();
      layout.versionData = data;
    }
    // Data entries hold RVAs rather than tree offsets, so the tree is only valid when it is mapped
    // at kResourceRva.
    Append32(out, kResourceRva + static_cast<uint32_t>(data));
    Append32(out, static_cast<uint32_t>(bytes.size()));
    Append32(out, 0);  // code page
    Append32(out, 0);
    // A 40-byte first payload at 160 puts the next one at 200.
    data = (data + bytes.size() + 3) / 4 * 4;
  }
  for (const auto& resource : resources) {
    out.insert(out.end(), resource.second.begin(), resource.second.end());
    PadTo(out, 4);
  }
  return layout;
}

// Writes one 40-byte section header. The name is cut or NUL-padded to 8 bytes.
void AppendSection(std::vector<uint8_t>& out, std::string_view name, uint32_t virtualSize, uint32_t rva,
                   uint32_t rawSize, uint32_t rawPointer, uint32_t characteristics) {
  std::string padded(name);
  padded.resize(8);  // section names are NUL-padded to 8 bytes
  out.insert(out.end(), padded.begin(), padded.end());
  Append32(out, virtualSize);
  Append32(out, rva);
  Append32(out, rawSize);
  Append32(out, rawPointer);
  Append32(out, 0);  // relocations
  Append32(out, 0);  // line numbers
  Append32(out, 0);  // relocation and line-number counts
  Append32(out, characteristics);
}

// Rounds up and narrows to 32 bits, e.g. 0x2E0 with 0x200 gives 0x400.
uint32_t AlignUp(size_t value, uint32_t alignment) {
  return static_cast<uint32_t>((value + alignment - 1) / alignment * alignment);
}

}  // namespace

// Overwrites existing bytes only; at() throws std::out_of_range instead of growing the vector.
void Put16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
  bytes.at(offset) = static_cast<uint8_t>(value);
  bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  Put16(bytes, offset, static_cast<uint16_t>(value));
  Put16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t value = 0;
  // Assembles the value low byte first, the inverse of Put32.
  for (size_t k = 0; k < 4; ++k) value |= uint32_t{bytes.at(offset + k)} << (8 * k);
  return value;
}

// Each character is widened through uint8_t to one little-endian unit, so only ASCII text matches.
// No alignment is required, and an empty pattern matches at 0.
size_t FindUtf16(const std::vector<uint8_t>& bytes, std::string_view ascii) {
  std::vector<uint8_t> pattern;
  for (char c : ascii) Append16(pattern, static_cast<uint8_t>(c));
  const auto found = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
  return found == bytes.end() ? std::string::npos : static_cast<size_t>(found - bytes.begin());
}

// With fixed info, the root's value is 13 dwords and valueLength is 52 bytes; without it, the root
// has no value and valueLength stays 0.
std::vector<uint8_t> BuildVersionResource(const VersionOptions& options) {
  Block root{u"VS_VERSION_INFO", 0, 0, {}, {}};
  if (options.withFixedInfo) {
    auto& v = root.value;
    Append32(v, 0xFEEF04BDu);
    Append32(v, 0x00010000);  // structure version
    // The major number goes in the high word, e.g. 1.2 gives 0x00010002 and 3.4 gives 0x00030004.
    Append32(v, uint32_t{options.major} << 16 | options.minor);
    Append32(v, uint32_t{options.release} << 16 | options.build);
    Append32(v, uint32_t{options.major} << 16 | options.minor);  // product version
    Append32(v, uint32_t{options.release} << 16 | options.build);
    Append32(v, options.fileFlagsMask);
    Append32(v, options.fileFlags);
    Append32(v, 0x00040004);  // VOS_NT_WINDOWS32
    Append32(v, 1);           // VFT_APP
    Append32(v, 0);
    Append32(v, 0);
    Append32(v, 0);
    root.valueLength = static_cast<uint16_t>(v.size());
  }
  // StringFileInfo is always emitted, even when tables is empty and it has no children.
  Block stringFileInfo{u"StringFileInfo", 1, 0, {}, {}};
  for (const StringTable& table : options.tables) {
    Block tableBlock{table.key, 1, 0, {}, {}};
    for (const auto& [name, text] : table.strings) tableBlock.children.push_back(StringBlock(name, text));
    stringFileInfo.children.push_back(tableBlock);
  }
  root.children.push_back(stringFileInfo);
  // VarFileInfo appears only when translations are given; Translation's valueLength is in bytes, 4
  // per entry.
  if (!options.translations.empty()) {
    Block translation{u"Translation", 0, static_cast<uint16_t>(4 * options.translations.size()), {}, {}};
    for (uint32_t entry : options.translations) Append32(translation.value, entry);
    root.children.push_back(Block{u"VarFileInfo", 1, 0, {}, {translation}});
  }
  std::vector<uint8_t> out;
  Emit(out, root);
  return out;
}

// File layout: DOS header up to 0x80, PE headers and section table, zeros to 0x200, the code page
// from 0x200 to 0x400, then the resource section at 0x400 padded to 0x200.
BuiltImage BuildPeImage(const ImageOptions& options) {
  BuiltImage image;
  auto& out = image.bytes;

  ResourceLayout resources;
  if (options.withResources) {
    // A 40-byte type-3 entry is always present, so with resources the tree is never empty, even
    // without a version.
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> entries = {{3, std::vector<uint8_t>(40, 0x11)}};
    if (options.version) entries.push_back({16, *options.version});
    resources = BuildResources(entries);
  }
  const uint16_t sectionCount = options.withResources ? 2 : 1;
  // Without resources, the tree is empty and the raw size is 0.
  const uint32_t resourceRawSize = AlignUp(resources.bytes.size(), kFileAlignment);
  const uint32_t resourcePointer = 2 * kFileAlignment;

  // DOS header with a zero stub up to the PE header.
  out.resize(kPeHeader);
  out[0] = 'M';
  out[1] = 'Z';
  // e_lfanew, the file offset of the PE signature.
  Put32(out, 0x3C, kPeHeader);

  image.peHeader = out.size();
  Append32(out, 0x00004550);
  Append16(out, options.pe32Plus ? 0x8664 : 0x14C);
  Append16(out, sectionCount);
  Append32(out, 0);  // time stamp
  Append32(out, 0);  // symbol table
  Append32(out, 0);  // symbol count
  // The fixed fields before the data directories take 96 bytes in PE32 and 112 in PE32+; with 16
  // directories of 8 bytes, the optional header is 224 or 240 bytes.
  const uint16_t directories = options.pe32Plus ? 112 : 96;
  const uint16_t optionalHeaderSize = directories + 16 * 8;
  Append16(out, optionalHeaderSize);
  Append16(out, options.pe32Plus ? 0x0022 : 0x0102);  // executable, 32-bit or large-address-aware

  image.optionalHeader = out.size();
  out.resize(out.size() + optionalHeaderSize);
  const size_t opt = image.optionalHeader;
  Put16(out, opt, options.pe32Plus ? 0x20B : 0x10B);
  Put32(out, opt + 4, kFileAlignment);  // size of code
  Put32(out, opt + 16, kTextRva);       // entry point
  Put32(out, opt + 20, kTextRva);       // base of code
  if (options.pe32Plus) {
    // PE32+ stores a 64-bit image base at opt + 24, written here as two dwords. PE32 stores a
    // 32-bit base at opt + 28 and leaves opt + 24 at 0.
    Put32(out, opt + 28, 0x1);  // image base 0x1'4000'0000
    Put32(out, opt + 24, 0x40000000);
  } else {
    Put32(out, opt + 28, 0x00400000);
  }
  Put32(out, opt + 32, kSectionAlignment);
  Put32(out, opt + 36, kFileAlignment);
  Put16(out, opt + 40, 6);  // operating-system version
  Put16(out, opt + 48, 6);  // subsystem version
  // SizeOfImage: 0x2000 plus the tree rounded up to 0x1000, e.g. 0x3000 for a small tree and
  // 0x2000 without resources.
  Put32(out, opt + 56, AlignUp(kResourceRva + resources.bytes.size(), kSectionAlignment));
  Put32(out, opt + 60, kFileAlignment);  // size of headers
  Put16(out, opt + 68, 2);               // Windows GUI
  // NumberOfRvaAndSizes is the last dword before the directories; tests overwrite it through this
  // offset.
  image.dataDirectoryCount = opt + directories - 4;
  Put32(out, image.dataDirectoryCount, 16);
  // The resource directory is the third entry (index 2) of the data directory table.
  image.resourceDataDirectory = opt + directories + 2 * 8;
  if (options.withResources) {
    Put32(out, image.resourceDataDirectory, kResourceRva);
    Put32(out, image.resourceDataDirectory + 4, static_cast<uint32_t>(resources.bytes.size()));
  }

  // The .text section maps 0x10 bytes at RVA 0x1000 from 0x200 raw bytes at file offset 0x200.
  AppendSection(out, ".text", 0x10, kTextRva, kFileAlignment, kFileAlignment, 0x60000020);
  if (options.withResources) {
    image.resourceSectionHeader = out.size();
    AppendSection(out, ".rsrc", static_cast<uint32_t>(resources.bytes.size()), kResourceRva, resourceRawSize,
                  resourcePointer, 0x40000040);
  }
  // The headers end below 0x200 (0x80 + 24 + 240 + 80 at most) and are zero-padded up to it.
  out.resize(kFileAlignment);
  out.resize(2 * kFileAlignment, 0xC3);  // code: a row of returns

  if (options.withResources) {
    image.resourceRoot = out.size();
    out.insert(out.end(), resources.bytes.begin(), resources.bytes.end());
    // Pads the raw data to the file alignment, matching SizeOfRawData in the section header.
    out.resize(resourcePointer + resourceRawSize);
    if (options.version) {
      // Rebasing is done only with a version, so the version offsets stay 0 otherwise.
      image.versionTypeEntry = image.resourceRoot + resources.versionTypeEntry;
      image.versionLanguageEntry = image.resourceRoot + resources.versionLanguageEntry;
      image.versionDataEntry = image.resourceRoot + resources.versionDataEntry;
      image.versionData = image.resourceRoot + resources.versionData;
      // One past the last payload byte; tests treat any image cut before this offset as
      // unreadable.
      image.versionDataEnd = image.versionData + options.version->size();
    }
  }
  return image;
}

}  // namespace petest
