#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/ByteSource.h"
#include "engine/core/LargeBuffer.h"

namespace engine {

// The bytes typed and pasted into a document, in the order they came. Bytes
// are only ever appended, into blocks that are never moved or freed while
// the source lives, so pieces and snapshots may point into them.
//
// Each append lands whole in one block, so a pasted block is one stretch of
// memory that scans can read in place. Blocks start at 64 KiB and double up
// to 256 MiB; an append that does not fit the room left starts a block large
// enough for it (the room left is not used: positions are not dense, and
// Size() is the position after the last byte). Untouched memory costs
// nothing, so a few typed bytes cost little.
//
// One thread appends (the one editing the document); any thread may read at
// the same time, but only ranges that were complete when its snapshot was
// taken: bytes appended later are not its to see.
class AddedBytes final : public ByteSource {
 public:
  static constexpr int64_t kFirstBlock = int64_t{64} << 10;
  static constexpr int64_t kLargestBlock = int64_t{256} << 20;
  static constexpr int kMaxBlocks = 4096;

  AddedBytes();

  // Appends bytes and returns the position of the first of them. Raises
  // std::bad_alloc when memory runs out, leaving the source as it was.
  int64_t Append(std::span<const uint8_t> bytes);

  int64_t Size() const override { return size_.load(std::memory_order_acquire); }
  void ReadAt(int64_t pos, std::span<uint8_t> out) const override;
  std::span<const uint8_t> View(int64_t pos, int64_t count) const override;
  const std::string& Name() const override;

 private:
  struct Block {
    int64_t start = 0;  // the position of its first byte
    LargeBuffer bytes;
  };
  // The block holding pos.
  const Block& Locate(int64_t pos) const;

  std::unique_ptr<Block[]> blocks_;
  std::atomic<int> blockCount_{0};
  int64_t used_ = 0;  // of the last block; only the appending thread looks
  std::atomic<int64_t> size_{0};
};

}  // namespace engine
