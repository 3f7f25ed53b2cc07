/*
 * Builds the one-line status shown after a texture is decoded: its 1-based number, the decode
 * time, the format or palette part, and the image offset from the decoder's offsets.
 */
#include "txdview/core/TextureStatus.h"

namespace txdview {

std::string TextureLoadedStatus(size_t index, const std::string& seconds, const DecodeOffsets& offsets) {
  std::string where;
  if (!offsets.format.empty()) where = "Format " + offsets.format + "; ";
  // With a format and no palette, only "; " is left to drop: "Format DXT1; " becomes "Format
  // DXT1", and "; Image offset" follows.
  if (offsets.paletteOffset) {
    where += "Palette offset: " + std::to_string(*offsets.paletteOffset);
  } else if (offsets.format.empty()) {
    where += "32bit direct colour";
  } else {
    where.resize(where.size() - 2);
  }
  return "Texture " + std::to_string(index + 1) + " loaded within " + seconds + " seconds. " + where +
         "; Image offset: " + std::to_string(offsets.imageOffset);
}

}  // namespace txdview
