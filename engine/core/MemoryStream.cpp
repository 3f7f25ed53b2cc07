#include "engine/core/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/EngineErrors.h"

namespace engine {

int64_t MemoryStream::Read(void* buffer, int64_t count) {
  const int64_t n = std::clamp<int64_t>(size_ - position_, 0, std::max<int64_t>(count, 0));
  if (n > 0) std::memcpy(buffer, data_.get() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t MemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  const int64_t end = position_ + count;
  if (end > size_) SetSize(end);
  std::memcpy(data_.get() + position_, buffer, static_cast<size_t>(count));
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
    // An empty block is sized exactly (a load allocates once); a growing one
    // gets some slack so that typing in insert mode does not reallocate each time.
    const int64_t slack = size_ == 0 ? 0 : std::max<int64_t>(4096, size / 16);
    Reserve(std::min(kMaxSize, size + slack));
  } else if (size == 0 || size < capacity_ / 2) {
    Reserve(size);
  }
  size_ = size;
  position_ = std::min(position_, size_);
}

void MemoryStream::Reserve(int64_t capacity) {
  if (capacity == 0) {
    data_.reset();
    capacity_ = 0;
    return;
  }
  void* grown = std::realloc(data_.get(), static_cast<size_t>(capacity));
  if (!grown) throw std::bad_alloc();
  data_.release();
  data_.reset(static_cast<uint8_t*>(grown));
  capacity_ = capacity;
}

void MemoryStream::CheckRange(int64_t end) const {
  if (end > size_) throw EMPDatavisor(kOutOfBoundsMessage);
}

void MemoryStream::MoveBytes(int64_t from, int64_t to, int64_t count) {
  if (count > 0) std::memmove(data_.get() + to, data_.get() + from, static_cast<size_t>(count));
}

void MemoryStream::WriteAt(const void* buffer, int64_t pos, int64_t count) {
  CheckRange(pos + count);
  if (pos < 0 || count < 0) throw EMPDatavisor(kOutOfBoundsMessage);
  if (count > 0) std::memcpy(data_.get() + pos, buffer, static_cast<size_t>(count));
}

}  // namespace engine
