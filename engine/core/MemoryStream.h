#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/core/ByteStream.h"

namespace engine {

// The document's bytes: one contiguous, growable block. Sizes stay within
// the 32-bit signed positions that the editor works with.
class MemoryStream : public ByteStream {
 public:
  static constexpr int64_t kMaxSize = 0x7FFFFFFF;

  MemoryStream() = default;
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() const override { return size_; }
  // Keeps existing bytes; new bytes are left uninitialised for the caller to fill.
  void SetSize(int64_t size) override;

  uint8_t* Memory() { return data_.get(); }
  const uint8_t* Memory() const { return data_.get(); }

  // Raises "Data position/length out of data bounds" when end lies beyond the size.
  void CheckRange(int64_t end) const;
  // Copies count bytes inside the block; the ranges may overlap.
  void MoveBytes(int64_t from, int64_t to, int64_t count);
  // Writes inside the block without moving the stream position.
  void WriteAt(const void* buffer, int64_t pos, int64_t count);

 private:
  struct FreeDeleter {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  void Reserve(int64_t capacity);

  std::unique_ptr<uint8_t, FreeDeleter> data_;
  int64_t size_ = 0;
  int64_t capacity_ = 0;
  int64_t position_ = 0;
};

}  // namespace engine
