#pragma once

#include <cstdint>

#include "engine/core/ByteStream.h"
#include "engine/core/DocumentLimits.h"

namespace engine {

// One contiguous, growable block of bytes: what is read whole (pipes, kernel
// files) and the undo records. Sizes stay within kMaxMemoryBlock.
//
// Blocks of kLargeBlock bytes and more are mapped directly from the system in
// whole kLargeBlock units and advised for huge pages: on these machines the
// first touch of ordinary 4 KiB pages costs far more than copying into them.
// Such a block grows and shrinks by remapping its pages, never by copying.
class MemoryStream : public ByteStream {
 public:
  static constexpr int64_t kMaxSize = kMaxMemoryBlock;
  // The size of a huge page on x86-64; smaller blocks live on the heap.
  static constexpr int64_t kLargeBlock = int64_t{2} << 20;

  MemoryStream() = default;
  ~MemoryStream() override;
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  // Moving hands the block over; the source is left empty.
  MemoryStream(MemoryStream&& other) noexcept;
  MemoryStream& operator=(MemoryStream&& other) noexcept;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() const override { return size_; }
  // Keeps existing bytes; new bytes are left uninitialised for the caller to fill.
  void SetSize(int64_t size) override;

  uint8_t* Memory() { return data_; }
  const uint8_t* Memory() const { return data_; }
  // Bytes held from the system, for tests of the growth policy.
  int64_t Capacity() const { return capacity_; }

  // Raises "Data position/length out of data bounds" when end lies beyond the size.
  void CheckRange(int64_t end) const;
  // Copies count bytes inside the block; the ranges may overlap.
  void MoveBytes(int64_t from, int64_t to, int64_t count);
  // Writes inside the block without moving the stream position.
  void WriteAt(const void* buffer, int64_t pos, int64_t count);
  // Makes room for size bytes now, raising what SetSize would raise, so that
  // a command can fail before it changes anything; a later SetSize up to that
  // size cannot fail.
  void EnsureCapacity(int64_t size);

 private:
  // Makes the capacity exactly capacity bytes (a multiple of kLargeBlock for
  // a mapped block), keeping the bytes that still fit.
  void Reserve(int64_t capacity);
  void Release();

  uint8_t* data_ = nullptr;
  int64_t size_ = 0;
  int64_t capacity_ = 0;
  int64_t position_ = 0;
  bool mapped_ = false;  // data_ comes from mmap rather than the heap
};

}  // namespace engine
