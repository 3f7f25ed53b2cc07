#include "txdview/core/TextureStatus.h"

namespace txdview {

std::string TextureLoadedStatus(size_t index, const std::string& seconds, const DecodeOffsets& offsets) {
  const std::string palette = offsets.PaletteOffset ? "Palette offset: " + std::to_string(*offsets.PaletteOffset)
                                                    : std::string("32bit direct colour");
  return "Texture " + std::to_string(index + 1) + " loaded within " + seconds + " seconds. " + palette +
         "; Image offset: " + std::to_string(offsets.ImageOffset);
}

}  // namespace txdview
