/*
 * Serves reads and views straight from the owned vector, once CheckSourceRange has checked the
 * range against Size.
 */
#include "engine/core/MemorySource.h"

#include <cstring>
#include <utility>

namespace engine {

MemorySource::MemorySource(std::vector<uint8_t> bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {}

void MemorySource::ReadAt(int64_t pos, std::span<uint8_t> out) const {
  CheckSourceRange(pos, static_cast<int64_t>(out.size()), Size());
  // memcpy is skipped for an empty span, whose pointers may be null.
  if (!out.empty()) std::memcpy(out.data(), bytes_.data() + pos, out.size());
}

std::span<const uint8_t> MemorySource::View(int64_t pos, int64_t count) const {
  CheckSourceRange(pos, count, Size());
  // The view points into bytes_, which never changes, so it stays valid as long as this source
  // lives.
  return {bytes_.data() + pos, static_cast<size_t>(count)};
}

}  // namespace engine
