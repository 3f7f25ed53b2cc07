#pragma once

#include <vector>

#include "sysdata/core/ByteSource.h"

namespace sysdata {

// Bytes held in memory standing for a source whose offsets start at base:
// below base nothing can be read (as with memory the kernel does not hand
// out), beyond the bytes the source ends.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::vector<uint8_t> bytes, uint64_t base = 0, std::string name = "memory");

  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override;
  const std::string& Name() const override { return name_; }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t base_;
  std::string name_;
};

}  // namespace sysdata
