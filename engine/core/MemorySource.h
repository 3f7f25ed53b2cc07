#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/ByteSource.h"

namespace engine {

// Bytes read whole into memory beforehand: from pipes, kernel files and
// whatever else cannot be read at an offset. The block never changes.
class MemorySource final : public ByteSource {
 public:
  MemorySource(std::vector<uint8_t> bytes, std::string name);

  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  void ReadAt(int64_t pos, std::span<uint8_t> out) const override;
  std::span<const uint8_t> View(int64_t pos, int64_t count) const override;
  const std::string& Name() const override { return name_; }

 private:
  const std::vector<uint8_t> bytes_;
  const std::string name_;
};

}  // namespace engine
