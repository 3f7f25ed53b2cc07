#include "tests/txdview/FuzzTarget.h"

#include <cstdlib>

#include "txdview/core/BmpWriter.h"
#include "txdview/core/PaletteStrip.h"
#include "txdview/core/ShownImage.h"
#include "txdview/core/TgaWriter.h"
#include "txdview/core/TxdErrors.h"
#include "txdview/core/TxdParser.h"

namespace txdtest {

void ExerciseDictionary(const uint8_t* data, size_t size) {
  txdview::MemorySource source(data, size);
  const txdview::DictionaryListing listing = txdview::LoadDictionary(source);
  txdview::CurrentTexture texture;
  // a small pixel cap keeps each run fast; the error path is the same
  constexpr uint64_t kFuzzMaxPixels = uint64_t{1} << 16;
  for (const txdview::TextureEntry& entry : listing.entries) {
    for (const bool unswizzle : {true, false}) {
      try {
        txdview::DecodeTexture(source, entry, unswizzle, texture, kFuzzMaxPixels);
      } catch (const txdview::ETxdError&) {
        continue;
      }
      // only textures whose bytes all lie in the file are decoded
      if (txdview::TextureProblem(source, entry)) std::abort();
      txdview::EncodeBmp(txdview::MakeShownImage(texture, unswizzle, true));
      txdview::EncodeBmp(txdview::MakeShownImage(texture, !unswizzle, false));
      try {
        txdview::EncodeTga(texture, unswizzle);
      } catch (const txdview::EImageWrite&) {
        // a row longer than Targa's 16-bit sizes: refused, as it should be
      }
      txdview::MakePaletteStrip(texture, true, true);
    }
  }
}

}  // namespace txdtest
