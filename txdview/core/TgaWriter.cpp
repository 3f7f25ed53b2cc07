#include "txdview/core/TgaWriter.h"

#include "txdview/core/IndexedImage.h"

namespace txdview {

std::vector<uint8_t> EncodeTga(const CurrentTexture& texture, bool brighten) {
  std::vector<uint8_t> out(18, 0);
  out[2] = 2;  // uncompressed true colour
  out[12] = static_cast<uint8_t>(texture.Width);
  out[13] = static_cast<uint8_t>(texture.Width >> 8);
  out[14] = static_cast<uint8_t>(texture.Height);
  out[15] = static_cast<uint8_t>(texture.Height >> 8);
  out[16] = 32;
  out[17] = 0x28;  // 8 alpha bits, top-left origin
  const std::vector<uint8_t> pixels = MakeBgraPixels(texture, brighten);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

}  // namespace txdview
