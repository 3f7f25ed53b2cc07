/*
 * Builds and parses the byte layouts of clipboard data. OwnFormatBlock and ClipboardText produce
 * what copying offers. DataToBytes turns a block of any accepted format back into document bytes
 * and returns nothing for a malformed block. ClipboardCount and WholeUnits bound the counts
 * involved.
 */
#include "engine/core/ClipboardData.h"

#include <algorithm>
#include <cstring>

#include "engine/core/DocumentLimits.h"
#include "engine/core/EngineErrors.h"

namespace engine {

namespace {

constexpr uint8_t kOwnSignature[4] = {'M', 'P', 'T', 'H'};
constexpr uint32_t kOwnVersion = 65537;
constexpr size_t kOwnHeader = 12;
constexpr size_t kMaxVirtualName = 259;

// Writes value little-endian into four bytes that already exist at at.
void PutLe32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Le32(const std::vector<uint8_t>& block, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(block[at + i]) << (8 * i);
  return value;
}

std::vector<uint8_t> UpToZero(const std::vector<uint8_t>& block) {
  const auto end = std::find(block.begin(), block.end(), uint8_t{0});
  return {block.begin(), end};
}

std::vector<uint8_t> UnicodeUnits(const std::vector<uint8_t>& block, bool bigEndian) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < block.size(); i += 2) {
    if (block[i] == 0 && block[i + 1] == 0) break;
    out.push_back(block[bigEndian ? i + 1 : i]);
    out.push_back(block[bigEndian ? i : i + 1]);
  }
  return out;
}

}  // namespace

std::vector<uint8_t> OwnFormatBlock(const uint8_t* data, int32_t count) {
  // A zero or negative count gives a bare 12-byte header with length 0.
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
  std::vector<uint8_t> block(kOwnHeader + n);
  std::memcpy(block.data(), kOwnSignature, 4);
  PutLe32(block, 4, kOwnVersion);
  PutLe32(block, 8, static_cast<uint32_t>(n));
  if (n > 0) std::memcpy(block.data() + kOwnHeader, data, n);
  return block;
}

std::string ClipboardText(const uint8_t* data, int32_t count, bool hexText, bool swapNibbles) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  if (count <= 0) return text;
  if (!hexText) {
    // Plain text ends at the first zero byte, as a C string would.
    const uint8_t* end = std::find(data, data + count, uint8_t{0});
    return {reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(end)};
  }
  text.reserve(static_cast<size_t>(count) * 2);
  for (int32_t i = 0; i < count; ++i) {
    const char high = kDigits[data[i] >> 4];
    const char low = kDigits[data[i] & 15];
    // Under swapNibbles byte 0x3A becomes "A3" instead of "3A".
    text.push_back(swapNibbles ? low : high);
    text.push_back(swapNibbles ? high : low);
  }
  return text;
}

std::string VirtualFileName(const std::string& documentPath) {
  // Without a '/' npos + 1 wraps to 0 and the whole path is kept.
  std::string name = documentPath.substr(documentPath.find_last_of('/') + 1);
  // Only the last extension goes: "a.tar.gz" gives "Dump of a.tar.bin".
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  std::string result = "Dump of " + name + ".bin";
  // For a long name the cut may fall inside ".bin".
  if (result.size() > kMaxVirtualName) result.resize(kMaxVirtualName);
  return result;
}

std::vector<uint8_t> DataToBytes(ClipFormat format, const std::vector<uint8_t>& block, bool unicodeBigEndian) {
  switch (format) {
    case ClipFormat::Own: {
      // The signature, version and header size must all match, else no bytes.
      if (block.size() < kOwnHeader || !std::equal(kOwnSignature, kOwnSignature + 4, block.begin()) ||
          Le32(block, 4) != kOwnVersion) {
        return {};
      }
      const uint32_t n = Le32(block, 8);
      // A length beyond the block is damage from elsewhere, not a shorter copy.
      if (n > block.size() - kOwnHeader) return {};
      return {block.begin() + kOwnHeader, block.begin() + kOwnHeader + n};
    }
    case ClipFormat::RegEditHexData: {
      // RegEdit hex data is a 32-bit little-endian length followed by the bytes, checked against
      // the block like the own format.
      if (block.size() < 4) return {};
      const uint32_t n = Le32(block, 0);
      if (n > block.size() - 4) return {};
      return {block.begin() + 4, block.begin() + 4 + n};
    }
    case ClipFormat::Text:
    case ClipFormat::OemText:
    case ClipFormat::RichText:
    case ClipFormat::Html:
      return UpToZero(block);
    case ClipFormat::UnicodeText:
      return UnicodeUnits(block, unicodeBigEndian);
    case ClipFormat::Dib: {
      if (block.empty()) return {};
      // A 14-byte header with only the 'BM' signature set is put in front of the bitmap block.
      std::vector<uint8_t> out(14, 0);
      out[0] = 'B';
      out[1] = 'M';
      out.insert(out.end(), block.begin(), block.end());
      return out;
    }
    case ClipFormat::Palette: {
      // The block holds the entries, four bytes each.
      const size_t entries = std::min<size_t>(block.size() / 4, 0xFFFF);
      if (entries == 0) return {};
      // Two fixed bytes come first, then the entry count low byte first, e.g. 3 entries give 00 03
      // 03 00.
      std::vector<uint8_t> out = {0x00, 0x03, static_cast<uint8_t>(entries), static_cast<uint8_t>(entries >> 8)};
      out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(entries * 4));
      return out;
    }
    case ClipFormat::Locale:
      // At most the first two bytes of the locale block.
      return {block.begin(), block.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(2, block.size()))};
    default:
      return block;
  }
}

int32_t ClipboardCount(int64_t selectionCount) {
  // Negative counts give 0.
  if (selectionCount > kMaxMemoryBlock) throw EMPDatavisor(TooLargeText(selectionCount));
  return static_cast<int32_t>(std::max<int64_t>(0, selectionCount));
}

int32_t WholeUnits(int64_t count, int bytesPerUnit) {
  if (count <= 0) return 0;
  const int unit = std::max(1, bytesPerUnit);
  // E.g. count 7 with 2-byte units gives 6; the result is also capped at the largest multiple of
  // the unit within INT32_MAX.
  const int64_t cut = count - count % unit;
  return static_cast<int32_t>(std::min<int64_t>(cut, INT32_MAX - INT32_MAX % unit));
}

}  // namespace engine
