#include "engine/core/ChangeMarks.h"

namespace engine {

bool ChangeMarks::Get(int64_t pos) const {
  if (pos < 0 || pos >= size_) return false;
  return (words_[static_cast<size_t>(pos >> 6)] >> (pos & 63)) & 1u;
}

void ChangeMarks::Set(int64_t pos, bool value) {
  if (pos < 0) return;
  if (pos >= size_) {
    if (!value) return;
    size_ = pos + 1;
    words_.resize(static_cast<size_t>((size_ + 63) >> 6), 0);
  }
  uint64_t& word = words_[static_cast<size_t>(pos >> 6)];
  const uint64_t bit = uint64_t{1} << (pos & 63);
  word = value ? (word | bit) : (word & ~bit);
}

void ChangeMarks::Clear() {
  words_.clear();
  words_.shrink_to_fit();
  size_ = 0;
}

void ChangeMarks::Truncate(int64_t size) {
  if (size >= size_) return;
  size_ = size < 0 ? 0 : size;
  words_.resize(static_cast<size_t>((size_ + 63) >> 6));
  // Bits past the new end in the last word must read as clear if the set grows again.
  if (size_ & 63) words_.back() &= (uint64_t{1} << (size_ & 63)) - 1;
}

}  // namespace engine
