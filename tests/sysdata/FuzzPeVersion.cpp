// libFuzzer entry: any bytes as a PE image. Besides staying inside the
// buffer (the sanitizers watch that), the strings handed to the file panel
// must be valid UTF-8 whatever the UTF-16 in the file.
#include "sysdata/core/PeVersionReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool IsUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    if (length == 0 || text.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto info = sysdata::ReadPeVersionInfo(data, size);
  if (!info) return 0;
  const std::string line = sysdata::FormatPeVersion(*info);
  if (!info->hasVersionNumbers && !line.empty()) std::abort();
  if (!IsUtf8(info->fileDescription) || !IsUtf8(info->legalCopyright)) std::abort();
  return 0;
}
