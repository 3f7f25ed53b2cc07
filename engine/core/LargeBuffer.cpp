/*
 * Allocates a zeroed block that stays at one address. Blocks below kHugePage come from calloc;
 * larger ones come from an anonymous mapping trimmed to start on a huge-page boundary. mapped_
 * records which route was taken, and Release frees by that same route, so the constructor and both
 * moves must keep data_, size_ and mapped_ in step.
 */
#include "engine/core/LargeBuffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace engine {

LargeBuffer::LargeBuffer(size_t size) : size_(size) {
  // A zero size leaves data_ null and mapped_ 0, so Release later calls free on null, which does
  // nothing.
  if (size == 0) return;
  if (size < kHugePage) {
    data_ = static_cast<uint8_t*>(std::calloc(size, 1));
    if (!data_) throw std::bad_alloc();
    return;
  }
  // Map a huge page more than needed and give back the ends, so that the
  // block starts on a huge-page boundary.
  const size_t length = (size + kHugePage - 1) / kHugePage * kHugePage;
  // One extra huge page in span makes sure an aligned start fits inside the mapping. For example,
  // a 3 MiB size rounds to a length of 4 MiB and a span of 6 MiB; aligned lies less than 2 MiB
  // past raw, so aligned + 4 MiB stays inside it.
  const size_t span = length + kHugePage;
  // Anonymous mappings start zero-filled, which keeps the promise of zero bytes without touching
  // any page.
  void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto first = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (first + kHugePage - 1) & ~static_cast<uintptr_t>(kHugePage - 1);
  if (aligned > first) ::munmap(raw, aligned - first);
  const uintptr_t end = aligned + length;
  // The unused tail is unmapped as well, so the block left mapped is exactly the range that
  // Release unmaps.
  if (first + span > end) ::munmap(reinterpret_cast<void*>(end), first + span - end);
  data_ = reinterpret_cast<uint8_t*>(aligned);
  // mapped_ holds the rounded length, not size_, because munmap in Release must cover the whole
  // mapped range.
  mapped_ = length;
#ifdef MADV_HUGEPAGE
  // Refused where huge pages are not offered; ordinary pages then serve.
  ::madvise(data_, length, MADV_HUGEPAGE);
#endif
}

LargeBuffer::~LargeBuffer() { Release(); }

// The source is left null with zero sizes, so its destructor frees nothing.
LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
  if (this != &other) {
    // This object's own block is freed before it takes over the other's.
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

void LargeBuffer::Release() {
  if (mapped_ != 0) {
    ::munmap(data_, mapped_);
  } else {
    std::free(data_);
  }
  data_ = nullptr;
  size_ = 0;
  mapped_ = 0;
}

}  // namespace engine
