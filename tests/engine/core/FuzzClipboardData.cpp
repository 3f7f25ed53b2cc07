// Feeds arbitrary blocks to DataToBytes for every format, to the hex-text
// import and to the file-list reader: the result must stay within what the
// block can give, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/ClipboardData.h"
#include "engine/core/ClipboardImport.h"
#include "engine/core/FileUri.h"

int FuzzClipboardDataOne(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the settings, the rest is the block.
  const uint8_t pick = data[0];
  const std::vector<uint8_t> block(data + 1, data + size);
  const engine::ImportSettings settings{.hexText = (pick & 1) != 0,
                                        .swapNibbles = (pick & 2) != 0,
                                        .unicodeBigEndian = (pick & 4) != 0,
                                        .bytesPerUnit = 1 << ((pick >> 3) % 3)};
  for (const engine::ClipFormat format : engine::SupportedFormats(true)) {
    const std::vector<uint8_t> bytes = engine::ImportBytes(format, block, settings);
    // Only a DIB or palette gains a header; nothing else grows.
    if (bytes.size() > block.size() + 14) std::abort();
    if (bytes.size() % static_cast<size_t>(settings.bytesPerUnit) != 0) std::abort();
  }
  // A uri-list gives absolute names without zero bytes, each one a file URI
  // that gives it back.
  const std::string_view list(reinterpret_cast<const char*>(data + 1), size - 1);
  for (const std::string& name : engine::LocalNamesOfUriList(list)) {
    if (name.empty() || name.front() != '/' || name.find('\0') != std::string::npos || name.size() > list.size()) {
      std::abort();
    }
    if (engine::LocalNameOfUri(engine::FileUriOf(name)) != name) std::abort();
  }
  return 0;
}

#ifndef DV_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzClipboardDataOne(data, size); }
#endif
