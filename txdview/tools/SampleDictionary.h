#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "txdview/core/TextureDecoder.h"

namespace txdview::sample {

// One texture record as it is stored: image and palette bytes exactly as
// they lie in the file.
struct StoredTexture {
  std::string name;
  std::string mask;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t depth = 8;
  std::vector<uint8_t> image;                  // the first image: PixelByteCount bytes in the fixed layout
  std::vector<uint8_t> palette;                // 64 (depth 4) or 1024 (depth 8) bytes; none at depth 32
  std::optional<uint32_t> rasterSizeOverride;  // to build broken records
  // The smaller mip levels, stored after the first image, each behind its
  // own 80-byte transfer header; the header's level count says how many
  // levels there are in all.
  std::vector<std::vector<uint8_t>> mips;
  std::optional<uint32_t> levelCountOverride;
  // The header declares the size of the pixel data block it holds (every
  // image and its transfer header) unless this says otherwise.
  std::optional<uint32_t> declaredSizeOverride;
};

// A whole dictionary file; the header count is the number of textures
// unless countOverride says otherwise.
std::vector<uint8_t> BuildDictionary(const std::vector<StoredTexture>& textures,
                                     std::optional<uint16_t> countOverride = std::nullopt);

// Stores a picture (grid and palette) so that decoding it with the filter on
// gives it back: the inverse of the console order the decoder undoes.
StoredTexture StoreSwizzled(const std::string& name, const std::string& mask, const CurrentTexture& picture);
// Stores a picture in plain row order (decodes back with the filter off).
// A 32-bit picture is always stored this way: its colours row after row.
StoredTexture StorePlain(const std::string& name, const std::string& mask, const CurrentTexture& picture);

// A picture of the given size with a smooth pattern and a full palette,
// for samples and benchmarks.
CurrentTexture PatternPicture(uint32_t width, uint32_t height, uint32_t depth, uint32_t seed);
// A 32-bit picture: a colour gradient whose alpha fades from opaque (128)
// in the middle to clear at the corners.
CurrentTexture DirectColourPicture(uint32_t width, uint32_t height);

// The dictionary shipped in samples/.
std::vector<uint8_t> BuildSampleDictionary();

}  // namespace txdview::sample
