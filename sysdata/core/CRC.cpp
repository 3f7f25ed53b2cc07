#include "sysdata/core/CRC.h"

#include "sysdata/core/Crc32Detail.h"

namespace sysdata {

namespace {
// Below this size the set-up of the folding path costs more than it saves.
constexpr size_t kClmulThreshold = 256;
}  // namespace

bool Crc32UsesClmul() {
  static const bool available = crc32_detail::ClmulAvailable();
  return available;
}

uint32_t Crc32Add(uint32_t value, const void* bytes, size_t count) {
  if (count >= kClmulThreshold && Crc32UsesClmul()) {
    const size_t folded = count & ~size_t{15};
    value = crc32_detail::FoldClmul(value, static_cast<const uint8_t*>(bytes), folded);
    return Crc32AddPortable(value, static_cast<const uint8_t*>(bytes) + folded, count - folded);
  }
  return Crc32AddPortable(value, bytes, count);
}

}  // namespace sysdata
