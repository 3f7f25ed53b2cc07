#pragma once

#include <cstdint>
#include <string>

namespace txdview {

// One listed texture of a dictionary: what the list shows and where its
// raster header lies. Pixels are read only when the texture is decoded.
struct TextureEntry {
  std::string Name;       // trimmed name text, at most 255 characters
  std::string Mask;       // trimmed mask text, at most 255 characters; may be empty
  std::string AlphaName;  // Mask, or Name + "_alpha" when the mask is empty
  std::string ListLine;   // the line of the texture list
  int64_t RasterOffset = 0;  // file offset of the width field (wider than 32 bits: no wrap on huge files)
  uint32_t Width = 0;        // raster header as listed (the decoder re-reads it)
  uint32_t Height = 0;
  uint32_t Depth = 0;
};

}  // namespace txdview
