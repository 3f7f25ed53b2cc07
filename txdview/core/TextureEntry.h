#pragma once

#include <cstdint>
#include <string>

#include "txdview/core/TexturePlatform.h"

namespace txdview {

// One listed texture of a dictionary: what the list shows and where its
// raster header lies. Pixels are read only when the texture is decoded.
struct TextureEntry {
  std::string name;       // trimmed name text, at most 255 characters
  std::string mask;       // trimmed mask text, at most 255 characters; may be empty
  std::string alphaName;  // mask, or name + "_alpha" when the mask is empty
  std::string listLine;   // the line of the texture list
  // File offset of the raster header (wider than 32 bits: no wrap on huge
  // files): the width field on the PS2, the start of the structure body
  // (its platform field) on the PC.
  int64_t rasterOffset = 0;
  uint32_t width = 0;  // raster header as listed (the decoder re-reads it)
  uint32_t height = 0;
  uint32_t depth = 0;
  TexturePlatform platform = TexturePlatform::PlayStation2;
};

}  // namespace txdview
