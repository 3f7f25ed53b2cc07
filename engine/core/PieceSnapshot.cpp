/*
 * Walks a range of a snapshot's bytes as a series of chunks passed to fn. Views of at least
 * kInPlaceSize bytes go out directly; everything else is copied or read into one buffer, which is
 * handed out when full and at the end. A false from fn stops the walk, and ForEachChunk then
 * returns false.
 */
#include "engine/core/PieceSnapshot.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/LargeBuffer.h"

namespace engine {

PieceSnapshot::PieceSnapshot(PieceTree pieces, std::shared_ptr<const SourceList> sources)
    : pieces_(std::move(pieces)), sources_(std::move(sources)) {}

bool PieceSnapshot::ForEachChunk(int64_t from, int64_t to, const ChunkFn& fn) const {
  // Out-of-range bounds are clamped, and an empty range succeeds without calling fn.
  from = std::clamp<int64_t>(from, 0, Size());
  to = std::clamp<int64_t>(to, from, Size());
  if (from == to) return true;

  // One buffer per walk, made when first needed and no larger than the range:
  // painting reads a few hundred bytes.
  const auto capacity = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(kChunkSize), to - from));
  LargeBuffer buffer;
  size_t filled = 0;
  // Sets filled back to 0 before fn runs; with nothing gathered it succeeds without a call.
  const auto flush = [&] { return filled == 0 || fn(buffer.data(), std::exchange(filled, 0)); };

  const bool go = pieces_.ForEachPiece(from, to, [&](const Piece& piece, int64_t) {
    int64_t offset = piece.offset;
    int64_t left = piece.length;
    while (left > 0) {
      const std::span<const uint8_t> view = piece.source->View(offset, left);
      size_t took = 0;
      if (view.size() >= kInPlaceSize) {
        // Gathered bytes go out first, so chunks reach fn in document order.
        if (!flush() || !fn(view.data(), view.size())) return false;
        took = view.size();
      } else {
        if (filled == capacity && !flush()) return false;
        if (buffer.empty()) buffer = LargeBuffer(capacity);
        took = std::min(capacity - filled, static_cast<size_t>(left));
        // An empty view means the source shows nothing in memory here, so the bytes are read into
        // the buffer; a short view is copied and the loop comes back for the rest.
        if (view.empty()) {
          piece.source->ReadAt(offset, {buffer.data() + filled, took});
        } else {
          took = std::min(took, view.size());
          std::memcpy(buffer.data() + filled, view.data(), took);
        }
        filled += took;
      }
      offset += static_cast<int64_t>(took);
      left -= static_cast<int64_t>(took);
    }
    return true;
  });
  return go && flush();
}

}  // namespace engine
