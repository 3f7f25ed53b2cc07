/*
 * Serves reads of another source through a small least-recently-used set of aligned blocks. ReadAt
 * checks the range, passes reads of a block or more straight on, and cuts smaller ones at block
 * boundaries, handing each piece to CopyFromBlock. CopyFromBlock looks the block up under the
 * mutex and reads a missing one from the source with the mutex released. It then looks again
 * before taking the least recently used slot, so two readers of one block store it once.
 */
#include "engine/core/CachedSource.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

namespace engine {

// A block size or count below one is raised to one, so the divisions and the slot choice below
// never see zero.
CachedSource::CachedSource(std::shared_ptr<const ByteSource> source, int64_t blockSize, int blockCount)
    : source_(std::move(source)),
      blockSize_(std::max<int64_t>(blockSize, 1)),
      slots_(static_cast<size_t>(std::max(blockCount, 1))) {}

void CachedSource::ReadAt(int64_t pos, std::span<uint8_t> out) const {
  const auto count = static_cast<int64_t>(out.size());
  CheckSourceRange(pos, count, Size());
  if (count >= blockSize_) {
    source_->ReadAt(pos, out);
    return;
  }
  // E.g. with 65536-byte blocks, pos 65530 and 10 bytes: 6 bytes come from block 0 at offset
  // 65530, then 4 from block 1 at offset 0.
  for (int64_t done = 0; done < count;) {
    const int64_t at = pos + done;
    const int64_t offset = at % blockSize_;
    const int64_t take = std::min(count - done, blockSize_ - offset);
    CopyFromBlock(at / blockSize_, offset, out.subspan(static_cast<size_t>(done), static_cast<size_t>(take)));
    done += take;
  }
}

CachedSource::Slot* CachedSource::Find(int64_t block) const {
  for (Slot& slot : slots_) {
    if (slot.block == block) return &slot;
  }
  return nullptr;
}

void CachedSource::CopyFromBlock(int64_t block, int64_t offset, std::span<uint8_t> out) const {
  {
    std::lock_guard lock(mutex_);
    if (Slot* slot = Find(block)) {
      slot->lastUse = ++clock_;
      std::memcpy(out.data(), slot->bytes.get() + offset, out.size());
      return;
    }
  }
  const int64_t start = block * blockSize_;
  // The last block of the source may be shorter than blockSize_.
  const int64_t length = std::min(blockSize_, Size() - start);
  auto bytes = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(length));
  try {
    source_->ReadAt(start, {bytes.get(), static_cast<size_t>(length)});
  } catch (const std::exception&) {
    // Part of the block cannot be read (a file cut short under us): the part
    // asked for may still be, and is read alone, uncached.
    source_->ReadAt(start + offset, out);
    return;
  }

  std::lock_guard lock(mutex_);
  Slot* slot = Find(block);  // another reader may have brought it meanwhile
  if (!slot) {
    // Unused slots keep lastUse 0 and are taken before any used one.
    slot = &*std::min_element(slots_.begin(), slots_.end(),
                              [](const Slot& a, const Slot& b) { return a.lastUse < b.lastUse; });
    slot->block = block;
    slot->bytes = std::move(bytes);
  }
  slot->lastUse = ++clock_;
  std::memcpy(out.data(), slot->bytes.get() + offset, out.size());
}

}  // namespace engine
