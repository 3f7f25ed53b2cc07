#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/core/ByteSource.h"

namespace engine {

// Keeps the few aligned blocks of another source that were read last, for
// the small scattered reads of painting (a few hundred bytes per screen);
// reads of a block or more go straight to the source. The memory held is
// bounded: blockCount blocks of blockSize bytes. Safe for concurrent use;
// the source is not read under the lock, so a slow device stalls only the
// reader that asked.
class CachedSource final : public ByteSource {
 public:
  static constexpr int64_t kDefaultBlockSize = int64_t{64} << 10;
  static constexpr int kDefaultBlockCount = 8;

  explicit CachedSource(std::shared_ptr<const ByteSource> source, int64_t blockSize = kDefaultBlockSize,
                        int blockCount = kDefaultBlockCount);

  int64_t Size() const override { return source_->Size(); }
  void ReadAt(int64_t pos, std::span<uint8_t> out) const override;
  std::span<const uint8_t> View(int64_t pos, int64_t count) const override { return source_->View(pos, count); }
  int Descriptor() const override { return source_->Descriptor(); }
  const std::string& Name() const override { return source_->Name(); }

 private:
  struct Slot {
    int64_t block = -1;
    std::unique_ptr<uint8_t[]> bytes;
    uint64_t lastUse = 0;
  };

  // Copies out.size() bytes from offset within the given block.
  void CopyFromBlock(int64_t block, int64_t offset, std::span<uint8_t> out) const;
  // Under the lock: the slot holding block, or nullptr.
  Slot* Find(int64_t block) const;

  std::shared_ptr<const ByteSource> source_;
  int64_t blockSize_;
  mutable std::mutex mutex_;
  mutable std::vector<Slot> slots_;
  mutable uint64_t clock_ = 0;
};

}  // namespace engine
