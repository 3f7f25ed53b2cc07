// Any bytes must survive the trip to text and back unchanged, and text that
// came from bytes must survive the trip the other way.
#include "engine/core/FileNameCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

int FuzzFileNameCodecOne(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string text = engine::DecodeFileName(bytes);
  if (engine::EncodeFileName(text) != bytes) std::abort();
  // Arbitrary UTF-16 (the bytes read in pairs) must encode without fault too.
  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i + 1 < size; i += 2) units[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  const std::string encoded = engine::EncodeFileName(units);
  if (engine::EncodeFileName(engine::DecodeFileName(encoded)) != encoded) std::abort();
  return 0;
}

#ifndef DV_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzFileNameCodecOne(data, size); }
#endif
