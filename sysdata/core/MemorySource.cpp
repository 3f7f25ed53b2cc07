/*
 * Serves reads from bytes held in memory, whose first byte stands at offset base.
 */
#include "sysdata/core/MemorySource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/EngineErrors.h"

namespace sysdata {

MemorySource::MemorySource(std::vector<uint8_t> bytes, uint64_t base, std::string name)
    : bytes_(std::move(bytes)), base_(base), name_(std::move(name)) {}

size_t MemorySource::ReadAt(uint64_t offset, void* buffer, size_t count) {
  if (count == 0) return 0;
  if (offset < base_) throw ESourceError("Cannot read " + name_ + ": " + engine::SystemErrorText(EFAULT), EFAULT);
  const uint64_t at = offset - base_;
  if (at >= bytes_.size()) return 0;
  // Reads near the end are cut short: with base 0xF0000 and 16 bytes, a 16-byte read at 0xF0008
  // gives 8 bytes.
  const size_t n = static_cast<size_t>(std::min<uint64_t>(count, bytes_.size() - at));
  std::memcpy(buffer, bytes_.data() + at, n);
  return n;
}

}  // namespace sysdata
