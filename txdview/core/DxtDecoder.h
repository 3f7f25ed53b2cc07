#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "txdview/core/TextureDecoder.h"

namespace txdview {

// The block-compressed formats: 4 x 4 pixels per block, 8 bytes a block for
// DXT1 and 16 for DXT3 and DXT5.
enum class DxtKind { Dxt1, Dxt3, Dxt5 };

size_t DxtBlockBytes(DxtKind kind);

// Bytes of one level: whole blocks cover the picture, so a 2 x 2 level
// still takes a block. Saturates rather than wrapping.
uint64_t DxtLevelBytes(DxtKind kind, uint32_t width, uint32_t height);

// The 16 pixels of one block, row by row, as R, G, B, A (255 = opaque).
// Interpolated colours and alphas are rounded to the nearest value, halves
// up: colour 2 of a DXT1 block in its 1-bit alpha mode is (c0 + c1 + 1) / 2.
std::array<PaletteEntry, 16> DecodeDxtBlock(DxtKind kind, const uint8_t* block);

// A whole level of width x height pixels, row after row, stored as rows of
// blocks from the top. bytes must hold DxtLevelBytes(kind, width, height).
std::vector<PaletteEntry> DecodeDxt(DxtKind kind, const uint8_t* bytes, uint32_t width, uint32_t height);

}  // namespace txdview
