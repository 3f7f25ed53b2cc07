/*
 * Gives every DocumentBytes bounds-checked copying reads built only on its ForEachChunk walk, and
 * gives MemoryBytes that walk over its single block.
 */
#include "engine/core/DocumentBytes.h"

#include <algorithm>
#include <cstring>

#include "engine/core/EngineErrors.h"

namespace engine {

void DocumentBytes::Read(int64_t pos, std::span<uint8_t> out) const {
  const auto count = static_cast<int64_t>(out.size());
  // The test is written as count > Size() - pos so that pos + count is never formed and cannot
  // overflow; a negative pos fails as well.
  if (pos < 0 || count > Size() - pos) throw EMPDatavisor(kOutOfBoundsMessage);
  size_t done = 0;
  ForEachChunk(pos, pos + count, [&](const uint8_t* data, size_t size) {
    std::memcpy(out.data() + done, data, size);
    done += size;
    return true;
  });
}

std::vector<uint8_t> DocumentBytes::ReadRange(int64_t pos, int64_t count) const {
  if (count < 0) throw EMPDatavisor(kOutOfBoundsMessage);
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  Read(pos, bytes);
  return bytes;
}

uint8_t DocumentBytes::ByteAt(int64_t pos) const {
  uint8_t byte = 0;
  Read(pos, {&byte, 1});
  return byte;
}

bool MemoryBytes::ForEachChunk(int64_t from, int64_t to, const ChunkFn& fn) const {
  // Clamping from first keeps to at or above from, so a reversed range becomes empty rather than a
  // negative length.
  from = std::clamp<int64_t>(from, 0, size_);
  to = std::clamp<int64_t>(to, from, size_);
  if (to == from) return true;
  return fn(data_ + from, static_cast<size_t>(to - from));
}

}  // namespace engine
