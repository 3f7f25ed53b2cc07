#pragma once

#include <cstdint>
#include <string>

#include "txdview/core/TexturePlatform.h"

namespace txdview {

// One listed texture of a dictionary: what the list shows and where its
// raster header lies. Pixels are read only when the texture is decoded.
struct TextureEntry {
  std::string Name;       // trimmed name text, at most 255 characters
  std::string Mask;       // trimmed mask text, at most 255 characters; may be empty
  std::string AlphaName;  // Mask, or Name + "_alpha" when the mask is empty
  std::string ListLine;   // the line of the texture list
  // File offset of the raster header (wider than 32 bits: no wrap on huge
  // files): the width field on the PS2, the start of the structure body
  // (its platform field) on the PC.
  int64_t RasterOffset = 0;
  uint32_t Width = 0;        // raster header as listed (the decoder re-reads it)
  uint32_t Height = 0;
  uint32_t Depth = 0;
  TexturePlatform Platform = TexturePlatform::PlayStation2;
};

}  // namespace txdview
