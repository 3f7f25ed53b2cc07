#include "engine/core/CopyWithProgress.h"

#include <cmath>

#include "engine/core/EngineErrors.h"
#include "engine/core/MemoryStream.h"

namespace engine {

namespace {

// Moves one chunk. When either side is the document's memory block the bytes
// go straight between the file and the block, without a bounce buffer.
void CopyChunk(ByteStream& source, ByteStream& dest, int64_t n) {
  if (auto* memDest = dynamic_cast<MemoryStream*>(&dest); memDest && memDest->Position() + n <= memDest->Size()) {
    source.ReadBuffer(memDest->Memory() + memDest->Position(), n);
    memDest->Seek(n, SeekOrigin::Current);
    return;
  }
  if (auto* memSource = dynamic_cast<MemoryStream*>(&source);
      memSource && memSource->Position() + n <= memSource->Size()) {
    dest.WriteBuffer(memSource->Memory() + memSource->Position(), n);
    memSource->Seek(n, SeekOrigin::Current);
    return;
  }
  static thread_local uint8_t buffer[kCopyChunk];
  source.ReadBuffer(buffer, n);
  dest.WriteBuffer(buffer, n);
}

}  // namespace

void CopyWithProgress(ByteStream& source, ByteStream& dest, int64_t count, ProgressKind kind,
                      const std::string& name, const ProgressEvent& onProgress) {
  if (count == -1) count = source.Size() - source.Position();
  int64_t left = count;
  bool cancel = false;
  int last = 255;
  while (left > 0) {
    const int pct = static_cast<int>(std::lround(static_cast<double>(count - left) / static_cast<double>(count) * 100.0));
    if (pct != last || left <= kCopyChunk) {
      last = left <= kCopyChunk ? 100 : pct;
      if (onProgress) {
        onProgress(kind, name, last, cancel);
        if (cancel) throw EMPDatavisor(kCancelledMessage);
      }
    }
    const int64_t n = left < kCopyChunk ? left : kCopyChunk;
    CopyChunk(source, dest, n);
    left -= n;
  }
}

}  // namespace engine
