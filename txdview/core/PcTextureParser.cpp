/*
 * Reads the texture records of a PC dictionary in two stages. WalkPcRecords steps from chunk to
 * chunk, checking each record's chunk types, sizes and platform, and lists its names, size and a
 * list line. PlacePcTexture later reopens one entry at its raster offset, identifies the format,
 * settles the palette size and checks the level 0 size field against the format, the structure
 * chunk and the file. DecodePcTexture reads and decodes on top of that layout, while
 * PcTextureProblem only reports the first layout error.
 */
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

// Saturating add: a sum past UINT64_MAX stays at UINT64_MAX, so a huge size field still compares
// as past the end instead of wrapping.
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
  // All 32 bytes are read; with no NUL, find returns npos and substr keeps the whole field.
  char bytes[kNameBytes];
  source.Read(offset, reinterpret_cast<uint8_t*>(bytes), kNameBytes);
  std::string text(bytes, kNameBytes);
  return TrimControls(text.substr(0, text.find('\0')));
}

void StopWalk(DictionaryListing& listing, size_t index, const std::string& displayName, const std::string& reason) {
  // Both forms of the message are stored; the caller returns right after, and the listing keeps
  // the entries pushed so far.
  listing.error = TextureErrorText(index, listing.count, displayName, reason);
  listing.errorLine = TextureErrorLine(index, listing.count, displayName, reason);
}

std::string FileSizeNote(uint64_t fileSize) { return ",\nfile size is only " + std::to_string(fileSize) + "!"; }

std::string Size(const PcRasterHeader& h) { return std::to_string(h.width) + " x " + std::to_string(h.height); }

// The end of the levels when the palette holds entries colours, or nothing
// when a size field or level leaves the structure.
std::optional<uint64_t> LevelsEnd(ByteSource& source, uint64_t paletteOffset, size_t entries, uint32_t levels,
                                  uint64_t structEnd) {
  // Skips 4 bytes per palette entry, then hops each level by its size field; e.g. 16 entries and
  // one 32-byte level: the size field is at P + 64 and the level ends at P + 100.
  uint64_t at = paletteOffset + entries * 4;
  for (uint32_t level = 0; level < levels; ++level) {
    // Checked before the read, so the size field lies inside the structure and at + 4 cannot
    // overflow.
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
    // 16 is tried first, so when both sizes end exactly, 16 wins.
    if (LevelsEnd(source, paletteOffset, entries, h.levels, structEnd) == structEnd) return entries;
  }
  for (const size_t entries : {size_t{16}, size_t{32}}) {
    const uint64_t sizeField = paletteOffset + entries * 4;
    if (sizeField + 4 <= structEnd && source.ReadU32(sizeField) == levelBytes) return entries;
  }
  // When neither test passes, 16 is assumed; PlacePcTexture's size checks then reject the layout.
  return 16;
}

void MakeEmpty(CurrentTexture& texture) {
  // Depth and platform are left as they were; only the size and the pixel data are cleared.
  texture.width = texture.height = 0;
  texture.pixels.clear();
  texture.colours.clear();
}

}  // namespace

std::string MakePcListLine(size_t index, const std::string& displayName, uint32_t width, uint32_t height,
                           TexturePlatform platform, const std::string& formatName) {
  std::string line = std::to_string(index + 1) + ". " + displayName + "  |  " + std::to_string(width) + " x " +
                     std::to_string(height) + " (" + ShortPlatformName(platform) + " " + formatName + ")";
  // A long display name is cut so that the whole line stays within kMaxText bytes.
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
  h.platform = platform;
  h.rasterFormat = u32(72);
  h.formatWord = u32(76);
  h.width = static_cast<uint16_t>(bytes[80] | (bytes[81] << 8));
  h.height = static_cast<uint16_t>(bytes[82] | (bytes[83] << 8));
  h.depth = bytes[84];
  h.levels = bytes[85];
  h.rasterType = bytes[86];
  h.compression = bytes[87];
  return h;
}

void WalkPcRecords(ByteSource& source, TexturePlatform platform, DictionaryListing& listing) {
  const uint64_t fileSize = listing.fileSize;
  // The first record is taken to start at byte 28, and each later one where the previous chunk
  // ends.
  uint64_t recordStart = 28;
  for (uint32_t i = 0; i < listing.count; ++i) {
    const uint64_t t = recordStart;
    // There must be room for the texture chunk header and the structure chunk header (24 bytes)
    // before either is read.
    if (t + 2 * kChunkHeader > fileSize) {
      StopWalk(listing, i, "",
               "The texture record at position " + std::to_string(t) + " runs into the end of the file" +
                   FileSizeNote(fileSize));
      return;
    }
    const uint32_t type = source.ReadU32(t);
    // A chunk's size excludes its 12-byte header: a texture chunk at 28 with size 1000 ends at
    // 1040.
    const uint64_t next = t + kChunkHeader + source.ReadU32(t + 4);
    const uint32_t structType = source.ReadU32(t + 12);
    const uint64_t structSize = source.ReadU32(t + 16);
    const uint64_t body = t + 2 * kChunkHeader;
    if (type != kTextureChunk) {
      StopWalk(listing, i, "", "Chunk type " + Hex(type) + " at position " + std::to_string(t) + " is not a texture");
      return;
    }
    // The 88-byte raster header must fit in the structure, and the structure must fit in its
    // texture chunk.
    if (structType != kStructChunk || structSize < kPcRasterHeaderSize || body + structSize > next) {
      StopWalk(listing, i, "",
               "The texture at position " + std::to_string(t) + " holds no PC raster header (structure chunk of type " +
                   Hex(structType) + ", " + std::to_string(structSize) + " bytes, in a texture chunk of " +
                   std::to_string(next - t - kChunkHeader) + ")");
      return;
    }
    const uint32_t recordPlatform = source.ReadU32(body);
    // The body's first word is the platform id; a mismatch is named when KnownPlatformName
    // recognises it, else shown in hex.
    if (ReadablePlatform(recordPlatform) != platform) {
      const auto name = KnownPlatformName(recordPlatform);
      StopWalk(listing, i, "",
               "The texture is made for " + (name ? *name : "platform " + Hex(recordPlatform)) +
                   ", the dictionary for " + PlatformName(platform));
      return;
    }

    TextureEntry entry;
    entry.platform = platform;
    entry.rasterOffset = static_cast<int64_t>(body);
    entry.name = ReadName(source, body + 8);
    entry.mask = ReadName(source, body + 40);
    // Without a mask name the alpha name is derived, e.g. "wheel" gives "wheel_alpha".
    entry.alphaName = entry.mask.empty() ? entry.name + "_alpha" : entry.mask;
    const PcRasterHeader header = ReadPcRasterHeader(source, body, platform);
    entry.width = header.width;
    entry.height = header.height;
    entry.depth = header.depth;
    const std::string display = DisplayName(entry);
    // An undecodable format still gets a list line, because IdentifyPcFormat returns a name on
    // every path.
    entry.listLine = MakePcListLine(i, display, entry.width, entry.height, platform, IdentifyPcFormat(header).name);
    listing.entries.push_back(std::move(entry));

    // As on the PS2, the last record may stop short in its extension chunk
    // once its raster is whole.
    const bool lastRecordWhole = i + 1 == listing.count && body + structSize <= fileSize;
    // The entry is already pushed, so a record whose chunk overruns the file is still listed
    // before the walk stops.
    if (next > fileSize && !lastRecordWhole) {
      StopWalk(listing, i, display, "Can't jump to position " + std::to_string(next) + FileSizeNote(fileSize));
      return;
    }
    recordStart = next;
  }
}

PcTextureLayout PlacePcTexture(ByteSource& source, const TextureEntry& entry) {
  const uint64_t b = static_cast<uint64_t>(entry.rasterOffset);
  // The structure's size field sits 8 bytes before the body, in its chunk header; an offset under
  // 8 gives size 0, which fails the next check.
  const uint64_t structSize = b >= 8 ? source.ReadU32(b - 8) : 0;
  const uint64_t structEnd = b + structSize;
  const std::string chunkNote = " of " + std::to_string(structSize) + " bytes";
  if (structSize < kPcRasterHeaderSize) {
    throw ETextureLayoutMismatch("the structure chunk" + chunkNote + " is too short for the PC raster header");
  }
  PcTextureLayout layout;
  layout.header = ReadPcRasterHeader(source, b, entry.platform);
  const PcRasterHeader& h = layout.header;
  const PcFormatChoice choice = IdentifyPcFormat(h);
  if (!choice.format) {
    throw EUnsupportedFormat("Texture format " + choice.name + " is not supported (" + PlatformName(h.platform) + ")");
  }
  layout.format = *choice.format;
  layout.formatName = choice.name;
  layout.opaquePalette = choice.opaquePalette;
  // A header with zero levels is rejected even though only level 0 is decoded.
  if (h.levels == 0) throw ETextureLayoutMismatch("the header names no mip level");

  layout.levelBytes = PcLevelBytes(layout.format, h.width, h.height, h.depth);
  // The palette starts right after the 88-byte header; without one, paletteEntries stays 0 and the
  // level size field sits at this same offset.
  layout.paletteOffset = b + kPcRasterHeaderSize;
  if (layout.format == PcFormat::Pal8) layout.paletteEntries = 256;
  if (layout.format == PcFormat::Pal4) {
    layout.paletteEntries = Pal4Entries(source, h, layout.paletteOffset, structEnd, layout.levelBytes);
  }
  const uint64_t sizeField = layout.paletteOffset + layout.paletteEntries * 4;
  // Each bound is checked against the structure first and the file second, so ETextureDataPastEnd
  // comes only when the chunk itself is consistent.
  if (sizeField + 4 > structEnd) {
    throw ETextureLayoutMismatch("the palette and level size run past the structure chunk" + chunkNote);
  }
  if (sizeField + 4 > source.Size()) throw ETextureDataPastEnd();
  const uint64_t stored = source.ReadU32(sizeField);
  // The stored size must match exactly; e.g. 565 at 64 x 32 needs 64 * 32 * 2 = 4096 bytes.
  if (stored != layout.levelBytes) {
    throw ETextureLayoutMismatch("level 0 holds " + std::to_string(stored) + " bytes, " + choice.name + " " + Size(h) +
                                 " needs " + std::to_string(layout.levelBytes));
  }
  layout.levelOffset = sizeField + 4;
  if (Add(layout.levelOffset, stored) > structEnd) {
    throw ETextureLayoutMismatch("level 0 of " + std::to_string(stored) + " bytes runs past the structure chunk" +
                                 chunkNote);
  }
  if (Add(layout.levelOffset, stored) > source.Size()) throw ETextureDataPastEnd();
  return layout;
}

DecodeOffsets DecodePcTexture(ByteSource& source, const TextureEntry& entry, CurrentTexture& texture,
                              uint64_t maxPixels) {
  texture.platform = entry.platform;
  texture.pixels.clear();
  texture.colours.clear();
  PcTextureLayout layout;
  try {
    // On a layout error the texture is emptied before the rethrow, so no size from an earlier
    // texture is left behind.
    layout = PlacePcTexture(source, entry);
  } catch (const ETextureError&) {
    MakeEmpty(texture);
    throw;
  }
  const PcRasterHeader& h = layout.header;
  texture.width = h.width;
  texture.height = h.height;
  texture.depth = h.depth;
  // Checked before any pixel buffer is allocated, so an oversized header fails at once.
  if (uint64_t{h.width} * h.height > maxPixels) {
    const std::string size = Size(h);
    MakeEmpty(texture);
    throw ETextureTooLarge("Texture size " + size + " is too large to decode!");
  }

  DecodeOffsets offsets;
  offsets.imageOffset = layout.levelOffset;
  offsets.format = layout.formatName;
  std::vector<PaletteEntry> palette(layout.paletteEntries);
  if (!palette.empty()) {
    offsets.paletteOffset = layout.paletteOffset;
    // The palette bytes are copied straight into the entries, in the file's R, G, B, A order.
    source.Read(layout.paletteOffset, palette.front().data(), palette.size() * sizeof(PaletteEntry));
  }
  try {
    std::vector<uint8_t> level(static_cast<size_t>(layout.levelBytes));
    if (!level.empty()) source.Read(layout.levelOffset, level.data(), level.size());
    texture.colours =
        DecodePcLevel(layout.format, level.data(), h.width, h.height, h.depth, palette, layout.opaquePalette);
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
    // The message of the first failed layout check becomes the problem text.
    return e.what();
  }
  return std::nullopt;
}

}  // namespace txdview
