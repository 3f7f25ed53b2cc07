#include "FuzzTarget.h"

#include "core/BmpWriter.h"
#include "core/PaletteStrip.h"
#include "core/TgaWriter.h"
#include "core/TxdErrors.h"
#include "core/TxdParser.h"

namespace txdtest {

void ExerciseDictionary(const uint8_t* data, size_t size) {
  txd::MemorySource source(data, size);
  const txd::DictionaryListing listing = txd::LoadDictionary(source);
  txd::CurrentTexture texture;
  // a small pixel cap keeps each run fast; the error path is the same
  constexpr uint64_t kFuzzMaxPixels = uint64_t{1} << 16;
  for (const txd::TextureEntry& entry : listing.Entries) {
    for (const bool unswizzle : {true, false}) {
      try {
        txd::DecodeTexture(source, entry, unswizzle, texture, kFuzzMaxPixels);
      } catch (const txd::ETxdError&) {
        continue;
      }
      txd::EncodeBmp(txd::MakeIndexedImage(texture, unswizzle, true));
      txd::EncodeTga(texture, unswizzle);
      txd::MakePaletteStrip(texture, true, true);
    }
  }
}

}  // namespace txdtest
