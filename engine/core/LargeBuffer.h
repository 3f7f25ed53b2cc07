#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// A fixed block of memory that never moves. Blocks of a huge page or more are
// mapped straight from the system on a huge-page boundary and advised for
// huge pages: on these machines the first touch of ordinary 4 KiB pages costs
// far more than the copies made into them. Untouched pages cost nothing.
class LargeBuffer {
 public:
  static constexpr size_t kHugePage = size_t{2} << 20;

  LargeBuffer() = default;
  // Raises std::bad_alloc when the memory cannot be had. The bytes are zero.
  explicit LargeBuffer(size_t size);
  ~LargeBuffer();
  LargeBuffer(LargeBuffer&& other) noexcept;
  LargeBuffer& operator=(LargeBuffer&& other) noexcept;
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  void Release();

  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t mapped_ = 0;  // bytes mapped from the system; 0 for heap blocks
};

}  // namespace engine
