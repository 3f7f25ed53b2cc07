#include "txdview/core/TgaWriter.h"

#include "txdview/core/IndexedImage.h"
#include "txdview/core/TxdErrors.h"

namespace txdview {

std::vector<uint8_t> EncodeTga(const CurrentTexture& texture, bool brighten) {
  // The header holds 16-bit sizes: a wider picture would come out sheared.
  constexpr uint32_t kMaxSide = 0xFFFF;
  if (texture.width != 0 && texture.height != 0 && (texture.width > kMaxSide || texture.height > kMaxSide)) {
    throw EImageWrite("Targa error: " + std::to_string(texture.width) + " x " + std::to_string(texture.height) +
                      " is larger than the format's 65535 x 65535");
  }
  std::vector<uint8_t> out(18, 0);
  out[2] = 2;  // uncompressed true colour
  out[12] = static_cast<uint8_t>(texture.width);
  out[13] = static_cast<uint8_t>(texture.width >> 8);
  out[14] = static_cast<uint8_t>(texture.height);
  out[15] = static_cast<uint8_t>(texture.height >> 8);
  out[16] = 32;
  out[17] = 0x28;  // 8 alpha bits, top-left origin
  const std::vector<uint8_t> pixels = MakeBgraPixels(texture, brighten);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

}  // namespace txdview
