#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/DocumentBytes.h"

// A document's bytes split into pieces that lie apart in memory, as a piece
// table holds them: readers must find what straddles two pieces. The piece
// sizes are used in turn until the data is covered.
class ChunkedBytes final : public engine::DocumentBytes {
 public:
  ChunkedBytes(const std::vector<uint8_t>& data, const std::vector<size_t>& pieceSizes) {
    size_t at = 0;
    for (size_t k = 0; at < data.size(); ++k) {
      const size_t n = std::min(std::max<size_t>(pieceSizes[k % pieceSizes.size()], 1), data.size() - at);
      pieces_.push_back({static_cast<int64_t>(at), std::make_unique<uint8_t[]>(n), n});
      std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), n, pieces_.back().bytes.get());
      at += n;
    }
    size_ = static_cast<int64_t>(data.size());
  }

  int64_t Size() const override { return size_; }

  bool ForEachChunk(int64_t from, int64_t to, const ChunkFn& fn) const override {
    from = std::clamp<int64_t>(from, 0, size_);
    to = std::clamp<int64_t>(to, from, size_);
    for (const Piece& piece : pieces_) {
      const int64_t end = piece.position + static_cast<int64_t>(piece.size);
      if (end <= from || piece.position >= to) continue;
      const int64_t a = std::max(from, piece.position);
      const int64_t b = std::min(to, end);
      if (!fn(piece.bytes.get() + (a - piece.position), static_cast<size_t>(b - a))) return false;
    }
    return true;
  }

 private:
  struct Piece {
    int64_t position;
    std::unique_ptr<uint8_t[]> bytes;
    size_t size;
  };
  std::vector<Piece> pieces_;
  int64_t size_ = 0;
};
