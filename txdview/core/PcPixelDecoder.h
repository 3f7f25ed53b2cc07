#pragma once

#include <cstdint>
#include <vector>

#include "txdview/core/PcPixelFormat.h"
#include "txdview/core/TextureDecoder.h"

namespace txdview {

// Level 0 of a PC raster as R, G, B, A pixels (255 = opaque), row after
// row. bytes holds PcLevelBytes of the format; palette holds the stored
// entries (R, G, B, A each) of PAL8 and PAL4, with alpha 255 put in when
// opaquePalette. Throws ETextureLayoutMismatch for a palette index past the
// stored entries.
std::vector<PaletteEntry> DecodePcLevel(PcFormat format, const uint8_t* bytes, uint32_t width, uint32_t height,
                                        uint32_t depth, const std::vector<PaletteEntry>& palette,
                                        bool opaquePalette);

}  // namespace txdview
