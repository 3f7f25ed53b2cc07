#include "engine/core/NibbleShift.h"

#include <cstring>

namespace engine {

namespace {

uint64_t LoadBigEndian(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return __builtin_bswap64(v);
}

void StoreBigEndian(uint8_t* p, uint64_t v) {
  v = __builtin_bswap64(v);
  std::memcpy(p, &v, sizeof v);
}

}  // namespace

// Eight bytes at a time, from the end, so every byte still reads its left
// neighbour's old value.
void ShiftRightByNibble(uint8_t* d, int64_t from, int64_t end) {
  int64_t i = end;
  while (i - 8 >= from + 1) {
    i -= 8;
    StoreBigEndian(d + i, LoadBigEndian(d + i) >> 4 | uint64_t{d[i - 1]} << 60);
  }
  while (i > from + 1) {
    --i;
    d[i] = static_cast<uint8_t>(d[i] >> 4 | d[i - 1] << 4);
  }
  if (end > from) d[from] = static_cast<uint8_t>(d[from] >> 4);
}

// Eight bytes at a time, from the start.
void ShiftLeftByNibble(uint8_t* d, int64_t from, int64_t end) {
  int64_t i = from;
  for (; i + 9 <= end; i += 8) StoreBigEndian(d + i, LoadBigEndian(d + i) << 4 | d[i + 8] >> 4);
  for (; i + 1 < end; ++i) d[i] = static_cast<uint8_t>(d[i] << 4 | d[i + 1] >> 4);
  if (end > from) d[end - 1] = static_cast<uint8_t>(d[end - 1] << 4);
}

}  // namespace engine
