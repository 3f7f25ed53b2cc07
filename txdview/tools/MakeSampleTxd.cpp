// Writes our own sample dictionaries: the shipped sample, or a large one of
// generated textures for trying out bulk exports.
//   make_sample_txd OUT.txd
//   make_sample_txd OUT.txd COUNT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "txdview/tools/SampleDictionary.h"
#include "txdview/core/FileOutput.h"

int main(int argc, char** argv) {
  // Exit code 2 marks a usage error and 1 marks a failed write.
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_sample_txd OUT.txd [COUNT]\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (argc == 3) {
    // atoi gives 0 for text that is not a number, so such input fails the range check below.
    const int count = std::atoi(argv[2]);
    if (count < 1 || count > 65535) {
      std::fprintf(stderr, "make_sample_txd: COUNT must be 1 to 65535\n");
      return 2;
    }
    std::vector<txdview::sample::StoredTexture> textures;
    for (int i = 0; i < count; ++i) {
      // Textures alternate between 8 and 4 bits per pixel, every third has no mask, and each gets
      // its own pattern seed.
      const uint32_t depth = i % 2 == 0 ? 8 : 4;
      textures.push_back(txdview::sample::StoreSwizzled("tex" + std::to_string(i), i % 3 == 0 ? "" : "mask" + std::to_string(i),
                                                    txdview::sample::PatternPicture(64, 64, depth, static_cast<uint32_t>(i))));
    }
    bytes = txdview::sample::BuildDictionary(textures);
  } else {
    bytes = txdview::sample::BuildSampleDictionary();
  }
  // Only the write can throw here; its message goes to stderr.
  try {
    txdview::WriteFileBytes(argv[1], bytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_sample_txd: %s\n", e.what());
    return 1;
  }
  return 0;
}
