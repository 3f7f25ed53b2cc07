#include "txdview/core/PcTextureParser.h"

#include <cstdio>
#include <new>

#include "txdview/core/PcPixelDecoder.h"
#include "txdview/core/TxdErrors.h"

namespace txdview {

namespace {

constexpr uint32_t kTextureChunk = 0x15;
constexpr uint32_t kStructChunk = 0x01;
constexpr uint64_t kChunkHeader = 12;
constexpr size_t kNameBytes = 32;
constexpr size_t kMaxText = 255;

uint64_t Add(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

std::string PlatformName(TexturePlatform platform) {
  return platform == TexturePlatform::Direct3D8 ? "PC Direct3D 8" : "PC Direct3D 9";
}

// The NUL-padded name field: the text before the first NUL, trimmed.
std::string ReadName(ByteSource& source, uint64_t offset) {
  char bytes[kNameBytes];
  source.Read(offset, reinterpret_cast<uint8_t*>(bytes), kNameBytes);
  std::string text(bytes, kNameBytes);
  return TrimControls(text.substr(0, text.find('\0')));
}

void StopWalk(DictionaryListing& listing, size_t index, const std::string& displayName, const std::string& reason) {
  listing.Error = TextureErrorText(index, listing.Count, displayName, reason);
  listing.ErrorLine = TextureErrorLine(index, listing.Count, displayName, reason);
}

std::string FileSizeNote(uint64_t fileSize) { return ",\nfile size is only " + std::to_string(fileSize) + "!"; }

std::string Size(const PcRasterHeader& h) { return std::to_string(h.Width) + " x " + std::to_string(h.Height); }

// The end of the levels when the palette holds entries colours, or nothing
// when a size field or level leaves the structure.
std::optional<uint64_t> LevelsEnd(ByteSource& source, uint64_t paletteOffset, size_t entries, uint32_t levels,
                                  uint64_t structEnd) {
  uint64_t at = paletteOffset + entries * 4;
  for (uint32_t level = 0; level < levels; ++level) {
    if (Add(at, 4) > structEnd) return std::nullopt;
    at = Add(at + 4, source.ReadU32(at));
  }
  return at <= structEnd ? std::optional<uint64_t>(at) : std::nullopt;
}

// PAL4 rasters store 16 colours, or 32 by some writers: the one whose levels
// fill the structure exactly, else the one whose level 0 has the size the
// format needs.
size_t Pal4Entries(ByteSource& source, const PcRasterHeader& h, uint64_t paletteOffset, uint64_t structEnd,
                   uint64_t levelBytes) {
  for (const size_t entries : {size_t{16}, size_t{32}}) {
    if (LevelsEnd(source, paletteOffset, entries, h.Levels, structEnd) == structEnd) return entries;
  }
  for (const size_t entries : {size_t{16}, size_t{32}}) {
    const uint64_t sizeField = paletteOffset + entries * 4;
    if (sizeField + 4 <= structEnd && source.ReadU32(sizeField) == levelBytes) return entries;
  }
  return 16;
}

void MakeEmpty(CurrentTexture& texture) {
  texture.Width = texture.Height = 0;
  texture.Pixels.clear();
  texture.Colours.clear();
}

}  // namespace

std::string MakePcListLine(size_t index, const std::string& displayName, uint32_t width, uint32_t height,
                           TexturePlatform platform, const std::string& formatName) {
  std::string line = std::to_string(index + 1) + ". " + displayName + "  |  " + std::to_string(width) + " x " +
                     std::to_string(height) + " (" + ShortPlatformName(platform) + " " + formatName + ")";
  if (line.size() > kMaxText) line.resize(kMaxText);
  return line;
}

PcRasterHeader ReadPcRasterHeader(ByteSource& source, uint64_t b, TexturePlatform platform) {
  uint8_t bytes[kPcRasterHeaderSize] = {};
  source.Read(b, bytes, sizeof bytes);
  const auto u32 = [&bytes](size_t at) {
    return static_cast<uint32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16)) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
  };
  PcRasterHeader h;
  h.Platform = platform;
  h.RasterFormat = u32(72);
  h.FormatWord = u32(76);
  h.Width = static_cast<uint16_t>(bytes[80] | (bytes[81] << 8));
  h.Height = static_cast<uint16_t>(bytes[82] | (bytes[83] << 8));
  h.Depth = bytes[84];
  h.Levels = bytes[85];
  h.RasterType = bytes[86];
  h.Compression = bytes[87];
  return h;
}

void WalkPcRecords(ByteSource& source, TexturePlatform platform, DictionaryListing& listing) {
  const uint64_t fileSize = listing.FileSize;
  uint64_t recordStart = 28;
  for (uint32_t i = 0; i < listing.Count; ++i) {
    const uint64_t t = recordStart;
    if (t + 2 * kChunkHeader > fileSize) {
      StopWalk(listing, i, "", "The texture record at position " + std::to_string(t) + " runs into the end of the file" +
                                   FileSizeNote(fileSize));
      return;
    }
    const uint32_t type = source.ReadU32(t);
    const uint64_t next = t + kChunkHeader + source.ReadU32(t + 4);
    const uint32_t structType = source.ReadU32(t + 12);
    const uint64_t structSize = source.ReadU32(t + 16);
    const uint64_t body = t + 2 * kChunkHeader;
    if (type != kTextureChunk) {
      StopWalk(listing, i, "", "Chunk type " + Hex(type) + " at position " + std::to_string(t) + " is not a texture");
      return;
    }
    if (structType != kStructChunk || structSize < kPcRasterHeaderSize || body + structSize > next) {
      StopWalk(listing, i, "", "The texture at position " + std::to_string(t) +
                                   " holds no PC raster header (structure chunk of type " + Hex(structType) + ", " +
                                   std::to_string(structSize) + " bytes, in a texture chunk of " +
                                   std::to_string(next - t - kChunkHeader) + ")");
      return;
    }
    const uint32_t recordPlatform = source.ReadU32(body);
    if (ReadablePlatform(recordPlatform) != platform) {
      const auto name = KnownPlatformName(recordPlatform);
      StopWalk(listing, i, "", "The texture is made for " + (name ? *name : "platform " + Hex(recordPlatform)) +
                                   ", the dictionary for " + PlatformName(platform));
      return;
    }

    TextureEntry entry;
    entry.Platform = platform;
    entry.RasterOffset = static_cast<int64_t>(body);
    entry.Name = ReadName(source, body + 8);
    entry.Mask = ReadName(source, body + 40);
    entry.AlphaName = entry.Mask.empty() ? entry.Name + "_alpha" : entry.Mask;
    const PcRasterHeader header = ReadPcRasterHeader(source, body, platform);
    entry.Width = header.Width;
    entry.Height = header.Height;
    entry.Depth = header.Depth;
    const std::string display = DisplayName(entry);
    entry.ListLine = MakePcListLine(i, display, entry.Width, entry.Height, platform, IdentifyPcFormat(header).Name);
    listing.Entries.push_back(std::move(entry));

    // As on the PS2, the last record may stop short in its extension chunk
    // once its raster is whole.
    const bool lastRecordWhole = i + 1 == listing.Count && body + structSize <= fileSize;
    if (next > fileSize && !lastRecordWhole) {
      StopWalk(listing, i, display, "Can't jump to position " + std::to_string(next) + FileSizeNote(fileSize));
      return;
    }
    recordStart = next;
  }
}

PcTextureLayout PlacePcTexture(ByteSource& source, const TextureEntry& entry) {
  const uint64_t b = static_cast<uint64_t>(entry.RasterOffset);
  const uint64_t structSize = b >= 8 ? source.ReadU32(b - 8) : 0;
  const uint64_t structEnd = b + structSize;
  const std::string chunkNote = " of " + std::to_string(structSize) + " bytes";
  if (structSize < kPcRasterHeaderSize) {
    throw ETextureLayoutMismatch("the structure chunk" + chunkNote + " is too short for the PC raster header");
  }
  PcTextureLayout layout;
  layout.Header = ReadPcRasterHeader(source, b, entry.Platform);
  const PcRasterHeader& h = layout.Header;
  const PcFormatChoice choice = IdentifyPcFormat(h);
  if (!choice.Format) {
    throw EUnsupportedFormat("Texture format " + choice.Name + " is not supported (" + PlatformName(h.Platform) + ")");
  }
  layout.Format = *choice.Format;
  layout.FormatName = choice.Name;
  layout.OpaquePalette = choice.OpaquePalette;
  if (h.Levels == 0) throw ETextureLayoutMismatch("the header names no mip level");

  layout.LevelBytes = PcLevelBytes(layout.Format, h.Width, h.Height, h.Depth);
  layout.PaletteOffset = b + kPcRasterHeaderSize;
  if (layout.Format == PcFormat::Pal8) layout.PaletteEntries = 256;
  if (layout.Format == PcFormat::Pal4) {
    layout.PaletteEntries = Pal4Entries(source, h, layout.PaletteOffset, structEnd, layout.LevelBytes);
  }
  const uint64_t sizeField = layout.PaletteOffset + layout.PaletteEntries * 4;
  if (sizeField + 4 > structEnd) {
    throw ETextureLayoutMismatch("the palette and level size run past the structure chunk" + chunkNote);
  }
  if (sizeField + 4 > source.Size()) throw ETextureDataPastEnd();
  const uint64_t stored = source.ReadU32(sizeField);
  if (stored != layout.LevelBytes) {
    throw ETextureLayoutMismatch("level 0 holds " + std::to_string(stored) + " bytes, " + choice.Name + " " +
                                 Size(h) + " needs " + std::to_string(layout.LevelBytes));
  }
  layout.LevelOffset = sizeField + 4;
  if (Add(layout.LevelOffset, stored) > structEnd) {
    throw ETextureLayoutMismatch("level 0 of " + std::to_string(stored) + " bytes runs past the structure chunk" +
                                 chunkNote);
  }
  if (Add(layout.LevelOffset, stored) > source.Size()) throw ETextureDataPastEnd();
  return layout;
}

DecodeOffsets DecodePcTexture(ByteSource& source, const TextureEntry& entry, CurrentTexture& texture,
                              uint64_t maxPixels) {
  texture.Platform = entry.Platform;
  texture.Pixels.clear();
  texture.Colours.clear();
  PcTextureLayout layout;
  try {
    layout = PlacePcTexture(source, entry);
  } catch (const ETextureError&) {
    MakeEmpty(texture);
    throw;
  }
  const PcRasterHeader& h = layout.Header;
  texture.Width = h.Width;
  texture.Height = h.Height;
  texture.Depth = h.Depth;
  if (uint64_t{h.Width} * h.Height > maxPixels) {
    const std::string size = Size(h);
    MakeEmpty(texture);
    throw ETextureTooLarge("Texture size " + size + " is too large to decode!");
  }

  DecodeOffsets offsets;
  offsets.ImageOffset = layout.LevelOffset;
  offsets.Format = layout.FormatName;
  std::vector<PaletteEntry> palette(layout.PaletteEntries);
  if (!palette.empty()) {
    offsets.PaletteOffset = layout.PaletteOffset;
    source.Read(layout.PaletteOffset, palette.front().data(), palette.size() * sizeof(PaletteEntry));
  }
  try {
    std::vector<uint8_t> level(static_cast<size_t>(layout.LevelBytes));
    if (!level.empty()) source.Read(layout.LevelOffset, level.data(), level.size());
    texture.Colours =
        DecodePcLevel(layout.Format, level.data(), h.Width, h.Height, h.Depth, palette, layout.OpaquePalette);
  } catch (const std::bad_alloc&) {
    const std::string size = Size(h);
    MakeEmpty(texture);
    throw ETextureTooLarge("Texture size " + size + " is too large to decode!");
  } catch (const ETextureError&) {
    MakeEmpty(texture);
    throw;
  }
  return offsets;
}

std::optional<std::string> PcTextureProblem(ByteSource& source, const TextureEntry& entry) {
  try {
    PlacePcTexture(source, entry);
  } catch (const EUnsupportedFormat&) {
    return std::nullopt;
  } catch (const ETextureError& e) {
    return e.what();
  }
  return std::nullopt;
}

}  // namespace txdview
