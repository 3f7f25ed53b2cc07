#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "txdview/core/PcPixelFormat.h"
#include "txdview/core/TexturePlatform.h"

namespace txdview::sample {

// One PC texture record as it is stored: header fields, palette and level
// bytes exactly as they lie in the file.
struct StoredPcTexture {
  TexturePlatform platform = TexturePlatform::Direct3D9;
  std::string name;
  std::string mask;
  uint32_t rasterFormat = 0;
  uint32_t formatWord = 0;  // Direct3D 9: D3DFORMAT; Direct3D 8: has alpha
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t depth = 0;
  std::optional<uint8_t> levelCountOverride;  // else the number of levels stored
  uint8_t rasterType = 4;
  uint8_t compression = 0;  // Direct3D 9: flags; Direct3D 8: DXT number
  std::vector<uint8_t> palette;
  std::vector<std::vector<uint8_t>> levels;    // each stored behind its 32-bit size
  std::optional<uint32_t> levelSizeOverride;   // the size field of level 0
  std::optional<uint32_t> structSizeOverride;  // to build broken records
};

// The header fields a writer of the platform puts down for a format, from
// the format table of the PC raster header; the palette and levels are the
// caller's.
StoredPcTexture PcTexture(TexturePlatform platform, const std::string& name, PcFormat format, uint16_t width,
                          uint16_t height);

// A whole PC dictionary; the header count is the number of textures unless
// countOverride says otherwise.
std::vector<uint8_t> BuildPcDictionary(const std::vector<StoredPcTexture>& textures,
                                       std::optional<uint16_t> countOverride = std::nullopt);

// A texture of the format filled with bytes of a fixed pseudo-random
// sequence (every PAL4 index below 16): for benchmarks and fuzz seeds.
StoredPcTexture NoisePcTexture(TexturePlatform platform, const std::string& name, PcFormat format, uint16_t width,
                               uint16_t height, uint32_t seed);

}  // namespace txdview::sample
