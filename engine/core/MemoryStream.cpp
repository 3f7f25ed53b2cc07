#include "engine/core/MemoryStream.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "engine/core/EngineErrors.h"

namespace engine {

namespace {

constexpr int64_t kBlock = MemoryStream::kLargeBlock;

int64_t RoundUpToBlock(int64_t n) { return (n + kBlock - 1) / kBlock * kBlock; }

void AdviseHugePages([[maybe_unused]] void* start, [[maybe_unused]] int64_t length) {
#ifdef MADV_HUGEPAGE
  // Refused where huge pages are not offered; ordinary pages then serve.
  ::madvise(start, static_cast<size_t>(length), MADV_HUGEPAGE);
#endif
}

// A fresh mapping of length bytes (a multiple of kBlock) starting on a kBlock
// boundary, so that huge pages can back all of it.
uint8_t* MapAligned(int64_t length) {
  const auto span = static_cast<size_t>(length + kBlock);
  void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto first = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (first + kBlock - 1) & ~static_cast<uintptr_t>(kBlock - 1);
  const uintptr_t end = aligned + static_cast<uintptr_t>(length);
  if (aligned > first) ::munmap(raw, aligned - first);
  if (first + span > end) ::munmap(reinterpret_cast<void*>(end), first + span - end);
  auto* block = reinterpret_cast<uint8_t*>(aligned);
  AdviseHugePages(block, length);
  return block;
}

// Resizes a mapped block without copying its bytes: the tail is unmapped, or
// the block is extended in place, or its pages move to a fresh aligned range.
uint8_t* Remap(uint8_t* data, int64_t oldLength, int64_t newLength) {
  if (newLength < oldLength) {
    ::munmap(data + newLength, static_cast<size_t>(oldLength - newLength));
    return data;
  }
#ifdef MREMAP_FIXED
  if (::mremap(data, static_cast<size_t>(oldLength), static_cast<size_t>(newLength), 0) != MAP_FAILED) return data;
  uint8_t* target = MapAligned(newLength);
  if (::mremap(data, static_cast<size_t>(oldLength), static_cast<size_t>(newLength), MREMAP_MAYMOVE | MREMAP_FIXED,
               target) == MAP_FAILED) {
    ::munmap(target, static_cast<size_t>(newLength));
    throw std::bad_alloc();
  }
  AdviseHugePages(target, newLength);
  return target;
#else
  uint8_t* target = MapAligned(newLength);
  std::memcpy(target, data, static_cast<size_t>(oldLength));
  ::munmap(data, static_cast<size_t>(oldLength));
  return target;
#endif
}

}  // namespace

MemoryStream::~MemoryStream() { Release(); }

MemoryStream::MemoryStream(MemoryStream&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      position_(std::exchange(other.position_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

MemoryStream& MemoryStream::operator=(MemoryStream&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    position_ = std::exchange(other.position_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

int64_t MemoryStream::Read(void* buffer, int64_t count) {
  const int64_t n = std::clamp<int64_t>(size_ - position_, 0, std::max<int64_t>(count, 0));
  if (n > 0) std::memcpy(buffer, data_ + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t MemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  const int64_t end = position_ + count;
  if (end > size_) SetSize(end);
  std::memcpy(data_ + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  return count;
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  switch (origin) {
    case SeekOrigin::Begin: position_ = offset; break;
    case SeekOrigin::Current: position_ += offset; break;
    case SeekOrigin::End: position_ = size_ + offset; break;
  }
  position_ = std::max<int64_t>(position_, 0);
  return position_;
}

void MemoryStream::SetSize(int64_t size) {
  if (size < 0 || size > kMaxSize) throw EMPDatavisor(TooLargeText(size));
  if (size > capacity_) {
    // An empty block is sized exactly (a load allocates once); a growing heap
    // block gets some slack so that typing in insert mode does not reallocate
    // each time. A mapped block grows by whole units without copying, which
    // is slack enough.
    const int64_t slack = size_ == 0 || size >= kLargeBlock ? 0 : std::max<int64_t>(4096, size / 16);
    Reserve(size + slack);
  } else if (size == 0) {
    Reserve(0);
  } else if (mapped_) {
    // Unused units go back to the system, one spare unit is kept so that
    // typing at a unit boundary does not map and unmap in turn.
    if (size < kLargeBlock / 2) {
      Reserve(size);
    } else if (capacity_ - RoundUpToBlock(size) >= 2 * kLargeBlock) {
      Reserve(RoundUpToBlock(size));
    }
  } else if (size < capacity_ / 2) {
    Reserve(size);
  }
  size_ = size;
  position_ = std::min(position_, size_);
}

void MemoryStream::EnsureCapacity(int64_t size) {
  if (size < 0 || size > kMaxSize) throw EMPDatavisor(TooLargeText(size));
  if (size > capacity_) Reserve(size);
}

void MemoryStream::Reserve(int64_t capacity) {
  if (capacity == 0) {
    Release();
    return;
  }
  const bool large = capacity >= kLargeBlock;
  if (large) capacity = RoundUpToBlock(capacity);
  if (capacity == capacity_) return;
  if (large && mapped_) {
    data_ = Remap(data_, capacity_, capacity);
  } else if (!large && !mapped_) {
    void* grown = std::realloc(data_, static_cast<size_t>(capacity));
    if (!grown) throw std::bad_alloc();
    data_ = static_cast<uint8_t*>(grown);
  } else {
    // Between the heap and a mapping: one copy of the bytes that are kept.
    uint8_t* fresh = large ? MapAligned(capacity) : static_cast<uint8_t*>(std::malloc(static_cast<size_t>(capacity)));
    if (!fresh) throw std::bad_alloc();
    const int64_t kept = std::min(size_, capacity);
    if (kept > 0) std::memcpy(fresh, data_, static_cast<size_t>(kept));
    Release();
    data_ = fresh;
    mapped_ = large;
  }
  capacity_ = capacity;
}

void MemoryStream::Release() {
  if (mapped_) {
    ::munmap(data_, static_cast<size_t>(capacity_));
  } else {
    std::free(data_);
  }
  data_ = nullptr;
  capacity_ = 0;
  mapped_ = false;
}

void MemoryStream::CheckRange(int64_t end) const {
  if (end > size_) throw EMPDatavisor(kOutOfBoundsMessage);
}

void MemoryStream::MoveBytes(int64_t from, int64_t to, int64_t count) {
  if (count > 0) std::memmove(data_ + to, data_ + from, static_cast<size_t>(count));
}

void MemoryStream::WriteAt(const void* buffer, int64_t pos, int64_t count) {
  CheckRange(pos + count);
  if (pos < 0 || count < 0) throw EMPDatavisor(kOutOfBoundsMessage);
  if (count > 0) std::memcpy(data_ + pos, buffer, static_cast<size_t>(count));
}

}  // namespace engine
