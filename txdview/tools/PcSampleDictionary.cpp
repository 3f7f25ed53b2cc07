/*
 * Builds PC dictionaries for Direct3D 8 and 9 byte for byte, for tests and sample files. PcTexture
 * fills in the header fields a writer of that platform puts down for a format, and NoisePcTexture
 * adds a pseudo-random palette and a single level. BuildPcDictionary lays each record out as a
 * texture chunk, its structure and an empty extension, then ends the dictionary with an extension
 * chunk. The override fields of StoredPcTexture let tests write headers that disagree with the
 * bytes behind them.
 */
#include "txdview/tools/PcSampleDictionary.h"

namespace txdview::sample {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutChunkHeader(std::vector<uint8_t>& out, uint32_t type, uint32_t size) {
  Put32(out, type);
  Put32(out, size);
  Put32(out, 0x1803FFFF);  // library version stamp; never read
}

void PutName(std::vector<uint8_t>& out, const std::string& text) {
  // The name field is always 32 bytes: longer names are cut, and shorter ones are padded with
  // NULs.
  std::string field = text.substr(0, 32);
  field.resize(32, '\0');
  out.insert(out.end(), field.begin(), field.end());
}

// Packs four characters little-endian, first character in the low byte, as a FOURCC is stored.
uint32_t FourCc(const char* text) {
  return static_cast<uint32_t>(text[0]) | static_cast<uint32_t>(text[1]) << 8 | static_cast<uint32_t>(text[2]) << 16 |
         static_cast<uint32_t>(text[3]) << 24;
}

}  // namespace

StoredPcTexture PcTexture(TexturePlatform platform, const std::string& name, PcFormat format, uint16_t width,
                          uint16_t height) {
  StoredPcTexture t;
  t.platform = platform;
  t.name = name;
  t.width = width;
  t.height = height;
  const bool d3d9 = platform == TexturePlatform::Direct3D9;
  // Raster format bits, depth and the D3DFORMAT numbers Direct3D 9 writers use.
  struct Plain {
    uint32_t bits;
    uint8_t depth;
    uint32_t d3dFormat;
  };
  const auto plain = [&](Plain p) {
    t.rasterFormat = p.bits;
    t.depth = p.depth;
    // Direct3D 8 has no D3DFORMAT here; its word is 1 only for the raster bits 0x100, 0x300 and
    // 0x500 (ARGB1555, ARGB4444 and ARGB8888).
    t.formatWord = d3d9 ? p.d3dFormat : (p.bits == 0x100 || p.bits == 0x300 || p.bits == 0x500 ? 1 : 0);
  };
  const auto dxt = [&](int number, uint32_t bits) {
    t.rasterFormat = bits;
    t.depth = 16;
    if (d3d9) {
      const std::string text = "DXT" + std::to_string(number);
      t.formatWord = FourCc(text.c_str());
      // On Direct3D 9 a DXT format is named by its FOURCC, and the flags byte is 0x08.
      t.compression = 0x08;
    } else {
      // On Direct3D 8 the byte holds the DXT number itself, and formatWord stays 0.
      t.compression = static_cast<uint8_t>(number);
    }
  };
  switch (format) {
    case PcFormat::Dxt1: dxt(1, 0x200); break;
    case PcFormat::Dxt3: dxt(3, 0x300); break;
    case PcFormat::Dxt5: dxt(5, 0x300); break;
    case PcFormat::Argb8888: plain({0x500, 32, 21}); break;
    case PcFormat::Rgb888: plain({0x600, 32, 22}); break;
    case PcFormat::Rgb565: plain({0x200, 16, 23}); break;
    case PcFormat::Rgb555: plain({0xA00, 16, 24}); break;
    case PcFormat::Argb1555: plain({0x100, 16, 25}); break;
    case PcFormat::Argb4444: plain({0x300, 16, 26}); break;
    case PcFormat::Lum8: plain({0x400, 8, 50}); break;
    case PcFormat::Pal8: plain({0x2500, 8, 41}); break;
    case PcFormat::Pal4: plain({0x4500, 4, 41}); break;
  }
  // Plain Direct3D 9 formats set the alpha flag for D3DFORMAT 21, 25 and 26 (ARGB8888, ARGB1555
  // and ARGB4444) and clear it otherwise.
  if (d3d9 && format != PcFormat::Dxt1 && format != PcFormat::Dxt3 && format != PcFormat::Dxt5) {
    t.compression = t.formatWord == 21 || t.formatWord == 25 || t.formatWord == 26 ? 0x01 : 0x00;  // alpha flag
  }
  return t;
}

std::vector<uint8_t> BuildPcDictionary(const std::vector<StoredPcTexture>& textures,
                                       std::optional<uint16_t> countOverride) {
  std::vector<uint8_t> out;
  PutChunkHeader(out, 0x16, 0);
  PutChunkHeader(out, 0x01, 4);
  // An override lets the header claim more or fewer textures than are written.
  const uint16_t count = countOverride.value_or(static_cast<uint16_t>(textures.size()));
  out.push_back(static_cast<uint8_t>(count));
  out.push_back(static_cast<uint8_t>(count >> 8));
  // The device id follows the first texture's platform: 2 for Direct3D 9 and 1 for Direct3D 8. An
  // empty list gets 2.
  out.push_back(textures.empty() || textures.front().platform == TexturePlatform::Direct3D9 ? 2 : 1);  // device id
  out.push_back(0);

  for (const StoredPcTexture& t : textures) {
    std::vector<uint8_t> body;
    Put32(body, t.platform == TexturePlatform::Direct3D8 ? kDirect3D8Platform : kDirect3D9Platform);
    Put32(body, 0x1106);  // filter and addressing
    PutName(body, t.name);
    PutName(body, t.mask);
    // 0x8000 is set when more than one level is stored.
    Put32(body, t.rasterFormat | (t.levels.size() > 1 ? 0x8000 : 0));
    Put32(body, t.formatWord);
    body.push_back(static_cast<uint8_t>(t.width));
    body.push_back(static_cast<uint8_t>(t.width >> 8));
    body.push_back(static_cast<uint8_t>(t.height));
    body.push_back(static_cast<uint8_t>(t.height >> 8));
    body.push_back(t.depth);
    // The override lets the header claim a level count that differs from the levels written.
    body.push_back(t.levelCountOverride.value_or(static_cast<uint8_t>(t.levels.size())));
    body.push_back(t.rasterType);
    body.push_back(t.compression);
    body.insert(body.end(), t.palette.begin(), t.palette.end());
    for (size_t i = 0; i < t.levels.size(); ++i) {
      const auto& level = t.levels[i];
      // Only level 0's size field can be overridden; every other level declares its true size.
      Put32(body, i == 0 && t.levelSizeOverride ? *t.levelSizeOverride : static_cast<uint32_t>(level.size()));
      body.insert(body.end(), level.begin(), level.end());
    }
    // The override changes only the structure's size field. The texture chunk size below still
    // counts the bytes actually written, so the chunk tree stays walkable.
    const uint32_t structSize = t.structSizeOverride.value_or(static_cast<uint32_t>(body.size()));
    // texture chunk: structure, then an empty extension chunk
    PutChunkHeader(out, 0x15, static_cast<uint32_t>(12 + body.size() + 12));
    PutChunkHeader(out, 0x01, structSize);
    out.insert(out.end(), body.begin(), body.end());
    PutChunkHeader(out, 0x03, 0);
  }
  PutChunkHeader(out, 0x03, 0);  // the dictionary's extension chunk
  return out;
}

StoredPcTexture NoisePcTexture(TexturePlatform platform, const std::string& name, PcFormat format, uint16_t width,
                               uint16_t height, uint32_t seed) {
  StoredPcTexture t = PcTexture(platform, name, format, width, height);
  // Multiplying by a large odd constant spreads nearby seeds apart. The added 1 keeps seed 0 from
  // giving a zero state, which a xorshift step would never leave.
  uint32_t state = seed * 2654435761u + 1;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<uint8_t>(state);
  };
  if (HasPalette(format)) {
    // 256 or 16 entries of 4 bytes each.
    t.palette.resize(format == PcFormat::Pal8 ? 1024 : 64);
    for (uint8_t& b : t.palette) b = next();
  }
  std::vector<uint8_t> level(PcLevelBytes(format, width, height, t.depth));
  // PAL4 bytes are masked to their low four bits.
  for (uint8_t& b : level) b = format == PcFormat::Pal4 ? next() & 0x0F : next();
  t.levels.push_back(std::move(level));
  return t;
}

}  // namespace txdview::sample
