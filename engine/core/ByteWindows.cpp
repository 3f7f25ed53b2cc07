#include "engine/core/ByteWindows.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Pieces at least this large go out in place; smaller ones are gathered.
constexpr size_t kGatherSize = size_t{1} << 20;

}  // namespace

bool ForEachWindow(const DocumentBytes& bytes, int64_t from, int64_t to, int64_t overlap,
                   const std::function<bool(const ByteWindow&)>& fn) {
  from = std::clamp<int64_t>(from, 0, bytes.Size());
  to = std::clamp<int64_t>(to, from, bytes.Size());
  overlap = std::max<int64_t>(overlap, 0);
  if (from == to) return true;

  // Gathered bytes not yet reported as starts, from `pending`, plus the
  // overlap bytes before them that earlier windows reported.
  std::vector<uint8_t> gathered;
  int64_t gatheredPos = from;  // of gathered[0]
  int64_t nextStart = from;    // the first start not yet reported
  int64_t pos = from;          // of the next piece

  // Reports the gathered bytes as a window: starts up to the point where the
  // overlap still fits, or all of them at the end.
  const auto flushGathered = [&](bool atEnd) {
    const int64_t end = gatheredPos + static_cast<int64_t>(gathered.size());
    const int64_t endStart = atEnd ? end : end - overlap;
    if (endStart <= nextStart) return true;
    const ByteWindow window{.position = gatheredPos,
                            .data = gathered.data(),
                            .size = gathered.size(),
                            .firstStart = nextStart,
                            .endStart = endStart};
    nextStart = endStart;
    if (!fn(window)) return false;
    // Keep what the next window needs before its first start.
    const int64_t keepFrom = std::max(gatheredPos, nextStart - overlap);
    gathered.erase(gathered.begin(), gathered.begin() + (keepFrom - gatheredPos));
    gatheredPos = keepFrom;
    return true;
  };

  bool go = bytes.ForEachChunk(from, to, [&](const uint8_t* data, size_t size) {
    const int64_t piecePos = pos;
    pos += static_cast<int64_t>(size);
    const bool last = pos == to;
    if (size >= kGatherSize && static_cast<int64_t>(size) > 2 * overlap) {
      // The seam: what is gathered, then enough of this piece to end every
      // start before it.
      if (!gathered.empty()) {
        gathered.insert(gathered.end(), data, data + overlap);
        if (!flushGathered(false)) return false;
        gathered.clear();
      }
      const int64_t endStart = last ? pos : pos - overlap;
      const ByteWindow window{
          .position = piecePos, .data = data, .size = size, .firstStart = nextStart, .endStart = endStart};
      nextStart = endStart;
      if (!fn(window)) return false;
      if (!last) {
        gatheredPos = nextStart;
        gathered.assign(data + (nextStart - piecePos), data + size);
      }
      return true;
    }
    if (gathered.empty()) gatheredPos = piecePos;
    gathered.insert(gathered.end(), data, data + size);
    if (last) return flushGathered(true);
    if (gathered.size() >= kGatherSize) return flushGathered(false);
    return true;
  });
  if (go && !gathered.empty() && nextStart < to) go = flushGathered(true);
  return go;
}

SequentialReader::SequentialReader(const DocumentBytes& bytes, int64_t blockSize)
    : bytes_(bytes), blockSize_(std::max<int64_t>(blockSize, 16)) {}

const uint8_t* SequentialReader::At(int64_t pos, int64_t count) {
  const int64_t bufferEnd = bufferPos_ + static_cast<int64_t>(buffer_.size());
  if (pos < bufferPos_ || pos + count > bufferEnd) {
    bufferPos_ = pos;
    const int64_t take = std::min(blockSize_, bytes_.Size() - pos);
    buffer_.resize(static_cast<size_t>(std::max<int64_t>(take, 0)));
    bytes_.Read(pos, buffer_);
  }
  return buffer_.data() + (pos - bufferPos_);
}

}  // namespace engine
