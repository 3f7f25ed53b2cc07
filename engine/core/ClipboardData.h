#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ClipFormat.h"

namespace engine {

// The byte layouts the control puts on and reads from the clipboard; no
// clipboard is involved here.

// The own format: "MPTH", the value 65537 and n (both 32-bit little-endian),
// then the n bytes.
std::vector<uint8_t> OwnFormatBlock(const uint8_t* data, int32_t count);

// The text offered for copied bytes, without a terminator: with hexText two
// upper-case digits per byte (low digit first under swapNibbles), else the
// bytes up to the first zero byte.
std::string ClipboardText(const uint8_t* data, int32_t count, bool hexText, bool swapNibbles);

// "Dump of NAME.bin", NAME being the document's file name without folder and
// extension (empty for an untitled document), at most 259 characters.
std::string VirtualFileName(const std::string& documentPath);

// The bytes that a block of the given format stands for. Malformed blocks (a
// short own-format header, a length beyond the data) give no bytes.
// Bitmaps and metafiles arrive as complete files and are taken whole.
std::vector<uint8_t> DataToBytes(ClipFormat format, const std::vector<uint8_t>& block, bool unicodeBigEndian);

// The count cut down to a whole number of units.
int32_t WholeUnits(int64_t count, int bytesPerUnit);

// The count of a selection put on the clipboard or dragged: its bytes are
// copied into memory and the own format stores a 32-bit count, so a larger
// selection is refused with TooLargeText rather than cut short.
int32_t ClipboardCount(int64_t selectionCount);

}  // namespace engine
