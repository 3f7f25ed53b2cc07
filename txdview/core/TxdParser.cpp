#include "txdview/core/TxdParser.h"

#include <algorithm>
#include <optional>

#include "txdview/core/PcTextureParser.h"
#include "txdview/core/TexturePlatform.h"

namespace txdview {

namespace {

constexpr size_t kMaxText = 255;
constexpr uint64_t kHeaderSize = 28;
constexpr uint64_t kRecordPrefix = 44;   // texture, structure and name chunk headers
constexpr uint64_t kPlatformField = 24;  // first word of the record's structure body
constexpr uint8_t kNameEndMarker = 2;    // low byte of the mask string chunk type
constexpr uint8_t kMaskEndMarker = 1;    // low byte of the raster chunk type

std::string CutTo255(std::string text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
  return text;
}

// Reads from pos until the marker byte sits on a multiple-of-4 offset; pos
// ends just after the marker. Returns the text before the first NUL, or
// nothing when the file ends first.
std::optional<std::string> ScanName(ByteSource& source, uint64_t& pos, uint8_t marker) {
  std::string text;
  bool cut = false;
  const uint64_t size = source.Size();
  while (pos < size) {
    const uint64_t at = pos++;
    const uint8_t b = source.ReadByte(at);
    if (b == marker && at % 4 == 0) {
      if (!cut) text.push_back(static_cast<char>(b));
      text = text.substr(0, text.find('\0'));
      return text;
    }
    if (b == 0) cut = true;
    if (!cut) text.push_back(static_cast<char>(b));
  }
  return std::nullopt;
}

std::string DisplayName(const std::string& name, const std::string& mask) {
  return mask.empty() ? name : name + " / " + mask;
}

void SetTextureError(DictionaryListing& listing, size_t index, const std::string& displayName,
                     const std::string& reason) {
  listing.error = TextureErrorText(index, listing.count, displayName, reason);
  listing.errorLine = TextureErrorLine(index, listing.count, displayName, reason);
}

// The closing chunk that ends every record.
constexpr uint64_t kClosingChunkSize = 28;

// The fewest bytes a record can take: both name markers right where their
// scans start, then the rest of the mask chunk header, the raster size field
// and the skips of an empty raster.
constexpr uint64_t kMinRecordSize = kRecordPrefix + 1 + 11 + 1 + 3 + 4 + 32;

}  // namespace

std::string TextureErrorText(size_t index, uint32_t count, const std::string& displayName, const std::string& reason) {
  return "Texture " + std::to_string(index + 1) + " of " + std::to_string(count) + "\n" + displayName +
         "\n\n-<[  ERROR!  ]>-\n\n" + reason;
}

std::string TextureErrorLine(size_t index, uint32_t count, const std::string& displayName, const std::string& reason) {
  std::string line = "texture " + std::to_string(index + 1) + " of " + std::to_string(count);
  if (!displayName.empty()) line += " \"" + displayName + "\"";
  return line + ": " + OneLine(reason);
}

std::string OneLine(const std::string& text) {
  std::string line;
  bool gap = false;
  for (const char c : text) {
    if (c == '\n' || c == '\r') {
      gap = !line.empty();
      continue;
    }
    if (gap && line.back() != ' ') line.push_back(' ');
    gap = false;
    line.push_back(c);
  }
  return line;
}

std::string DisplayName(const TextureEntry& entry) { return DisplayName(entry.name, entry.mask); }

std::string TrimControls(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
  return text.substr(first, last - first);
}

std::string MakeListLine(size_t index, const std::string& displayName, uint32_t width, uint32_t height,
                         uint32_t depth) {
  return CutTo255(std::to_string(index + 1) + ". " + displayName + "  |  " + std::to_string(width) + " x " +
                  std::to_string(height) + " (" + std::to_string(depth) + "bit)");
}

DictionaryListing LoadDictionary(ByteSource& source) {
  DictionaryListing listing;
  listing.fileSize = source.Size();
  // A file too short to hold the whole count field lists as empty.
  listing.count = listing.fileSize < 26 ? 0 : source.ReadU16(24);

  // Other platforms lay their records out differently; walking them by the
  // PS2 layout only lists junk. A file too short to hold the field is left
  // to the PS2 walk, which reports where it ends.
  const uint64_t platformAt = kHeaderSize + kPlatformField;
  if (listing.count > 0 && listing.fileSize >= platformAt + 4) {
    const uint32_t platformId = source.ReadU32(platformAt);
    const auto platform = ReadablePlatform(platformId);
    if (!platform) {
      listing.foreignPlatform = true;
      listing.error = UnreadablePlatformMessage(platformId);
      listing.errorLine = OneLine(listing.error);
      return listing;
    }
    listing.platform = *platform;
    if (*platform != TexturePlatform::PlayStation2) {
      listing.entries.reserve(std::min<uint64_t>(listing.count, listing.fileSize / (2 * 12 + kPcRasterHeaderSize)));
      WalkPcRecords(source, *platform, listing);
      return listing;
    }
  }
  // The count is only a claim of the file: reserve no more than its bytes can hold.
  listing.entries.reserve(std::min<uint64_t>(listing.count, listing.fileSize / kMinRecordSize));

  uint64_t recordStart = kHeaderSize;
  for (uint32_t i = 0; i < listing.count; ++i) {
    uint64_t pos = recordStart + kRecordPrefix;
    const auto nameText = ScanName(source, pos, kNameEndMarker);
    if (!nameText) {
      SetTextureError(listing, i, "",
                      "The texture name runs into the end of the file,\nfile size is only " +
                          std::to_string(listing.fileSize) + "!");
      return listing;
    }
    const std::string name = TrimControls(*nameText);
    pos += 11;  // rest of the mask chunk header
    const auto maskText = ScanName(source, pos, kMaskEndMarker);
    if (!maskText) {
      SetTextureError(
          listing, i, CutTo255(name),
          "The mask name runs into the end of the file,\nfile size is only " + std::to_string(listing.fileSize) + "!");
      return listing;
    }
    const std::string mask = TrimControls(*maskText);
    pos += 3;  // pos is now the raster chunk size field
    const uint32_t rasterSize = source.ReadU32(pos);
    pos += 4;
    const uint64_t nextRecord = pos + rasterSize + 32;
    pos += 16;

    TextureEntry entry;
    entry.rasterOffset = static_cast<int64_t>(pos);
    entry.width = source.ReadU32(pos);
    entry.height = source.ReadU32(pos + 4);
    entry.depth = source.ReadU32(pos + 8);
    entry.name = CutTo255(name);
    entry.mask = CutTo255(mask);
    entry.alphaName = CutTo255(mask.empty() ? name + "_alpha" : mask);
    const std::string display = DisplayName(name, mask);
    entry.listLine = MakeListLine(i, display, entry.width, entry.height, entry.depth);
    listing.entries.push_back(std::move(entry));

    // Nothing is read after the last record: its closing chunk may be cut
    // short as long as the texture itself is whole.
    const bool lastRecordWhole = i + 1 == listing.count && nextRecord - kClosingChunkSize <= listing.fileSize;
    if (nextRecord > listing.fileSize && !lastRecordWhole) {
      SetTextureError(listing, i, display,
                      "Can't jump to position " + std::to_string(nextRecord) + ",\nfile size is only " +
                          std::to_string(listing.fileSize) + "!");
      return listing;
    }
    recordStart = nextRecord;
  }
  return listing;
}

std::string WindowCaption() { return "Texpeek 1.2"; }

std::string WindowCaption(const std::string& fileName) { return WindowCaption() + " - " + fileName; }

std::string WindowCaption(const std::string& fileName, uint32_t count) {
  return WindowCaption(fileName) + " - " + std::to_string(count) + " texture(s)";
}

std::string WindowCaption(const std::string& fileName, const DictionaryListing& listing) {
  return listing.foreignPlatform ? WindowCaption(fileName) : WindowCaption(fileName, listing.count);
}

std::string EmptyDictionaryStatus(const std::string& fileName) { return fileName + " is empty!"; }

}  // namespace txdview
