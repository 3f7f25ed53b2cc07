#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/DocumentBytes.h"

namespace engine {

// A contiguous stretch of a document seen by a scan, and the starts that are
// this window's to report: every start in [firstStart, endStart) has its
// following `overlap` bytes inside the window (or the range ends first).
struct ByteWindow {
  int64_t position = 0;  // of data[0]
  const uint8_t* data = nullptr;
  size_t size = 0;
  int64_t firstStart = 0;
  int64_t endStart = 0;
};

// Walks [from, to) in contiguous windows such that each start of the range
// belongs to exactly one window, which also holds the overlap bytes after it:
// a scan for things of at most overlap + 1 bytes sees each once, whole. Big
// stored pieces are handed out in place; only the seams between pieces (and
// runs of small pieces) are copied. fn returns false to stop; so does the walk.
bool ForEachWindow(const DocumentBytes& bytes, int64_t from, int64_t to, int64_t overlap,
                   const std::function<bool(const ByteWindow&)>& fn);

// Reads a document front to back through a buffer, for scans that look at
// each position (and a few bytes after it) in turn.
class SequentialReader {
 public:
  explicit SequentialReader(const DocumentBytes& bytes, int64_t blockSize = int64_t{1} << 20);

  // The count bytes from pos, which must all be data; valid until the next call.
  // count must not exceed the block size.
  const uint8_t* At(int64_t pos, int64_t count);
  uint8_t ByteAt(int64_t pos) { return *At(pos, 1); }

 private:
  const DocumentBytes& bytes_;
  int64_t blockSize_;
  std::vector<uint8_t> buffer_;
  int64_t bufferPos_ = 0;
};

}  // namespace engine
