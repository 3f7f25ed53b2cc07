/*
 * Appends bytes into a fixed table of at most 4096 blocks that never move. Append publishes the
 * block count and size with release stores, and readers load them with acquire. Locate finds a
 * position's block by binary search on block starts. View returns only the part of a range inside
 * one block, and ReadAt loops over such parts.
 */
#include "engine/core/AddedBytes.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace engine {

// The whole block table is allocated up front, so blocks_ never moves while readers index into it.
AddedBytes::AddedBytes() : blocks_(new Block[kMaxBlocks]) {}

int64_t AddedBytes::Append(std::span<const uint8_t> bytes) {
  const auto count = static_cast<int64_t>(bytes.size());
  int blocks = blockCount_.load(std::memory_order_relaxed);
  if (blocks == 0 || used_ + count > static_cast<int64_t>(blocks_[blocks - 1].bytes.size())) {
    if (blocks == kMaxBlocks) throw std::bad_alloc();
    int64_t start = 0;
    int64_t capacity = kFirstBlock;
    if (blocks > 0) {
      const Block& last = blocks_[blocks - 1];
      start = last.start + static_cast<int64_t>(last.bytes.size());
      // For example, a full 64 KiB block is followed by a 128 KiB one starting at 65536. A 1 MiB
      // paste at that point gets a 1 MiB block instead.
      capacity = std::min(2 * static_cast<int64_t>(last.bytes.size()), kLargestBlock);
    }
    // Made before anything changes, so running out of memory leaves all as it was.
    LargeBuffer block(static_cast<size_t>(std::max(capacity, count)));
    blocks_[blocks] = {.start = start, .bytes = std::move(block)};
    used_ = 0;
    // The count is published only after the block is stored, so a reader that sees the count also
    // sees the block.
    blockCount_.store(++blocks, std::memory_order_release);
  }
  const Block& block = blocks_[blocks - 1];
  if (count > 0) std::memcpy(block.bytes.data() + used_, bytes.data(), static_cast<size_t>(count));
  const int64_t at = block.start + used_;
  used_ += count;
  // Size jumps past any room left unused in the previous block.
  size_.store(at + count, std::memory_order_release);
  return at;
}

const AddedBytes::Block& AddedBytes::Locate(int64_t pos) const {
  const int blocks = blockCount_.load(std::memory_order_acquire);
  const Block* first = blocks_.get();
  // The last block starting at or before pos.
  return *(std::upper_bound(first, first + blocks, pos, [](int64_t p, const Block& b) { return p < b.start; }) - 1);
}

std::span<const uint8_t> AddedBytes::View(int64_t pos, int64_t count) const {
  CheckSourceRange(pos, count, Size());
  if (count == 0) return {};
  const Block& block = Locate(pos);
  const int64_t offset = pos - block.start;
  const int64_t room = static_cast<int64_t>(block.bytes.size()) - offset;
  // The span is clipped at the block's end, so it may hold fewer bytes than count.
  return {block.bytes.data() + offset, static_cast<size_t>(std::min(count, room))};
}

void AddedBytes::ReadAt(int64_t pos, std::span<uint8_t> out) const {
  const auto count = static_cast<int64_t>(out.size());
  CheckSourceRange(pos, count, Size());
  for (int64_t done = 0; done < count;) {
    const std::span<const uint8_t> part = View(pos + done, count - done);
    std::memcpy(out.data() + done, part.data(), part.size());
    done += static_cast<int64_t>(part.size());
  }
}

const std::string& AddedBytes::Name() const {
  static const std::string kName = "typed and pasted bytes";
  return kName;
}

}  // namespace engine
