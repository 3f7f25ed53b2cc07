/*
 * Presents a DocumentBytes as a read-only ByteStream with its own position. Read and CopyTo move
 * that position forward, Seek sets it, and Write and SetSize always raise EWriteError. CopyTo
 * passes each stored piece straight to the destination, while Read gathers the pieces into the
 * caller's buffer through DocumentBytes::Read.
 */
#include "engine/core/DocumentByteStream.h"

#include <algorithm>
#include <span>

#include "engine/core/EngineErrors.h"

namespace engine {

int64_t DocumentByteStream::Read(void* buffer, int64_t count) {
  // What is left after the position, capped by count; a position past the end or a negative count
  // gives 0. For example, size 10, position 8 and count 5 read 2 bytes.
  const int64_t n = std::clamp<int64_t>(Size() - position_, 0, std::max<int64_t>(count, 0));
  if (n == 0) return 0;
  bytes_.Read(position_, {static_cast<uint8_t*>(buffer), static_cast<size_t>(n)});
  position_ += n;
  return n;
}

int64_t DocumentByteStream::Write(const void*, int64_t) { throw EWriteError("Stream write error"); }

void DocumentByteStream::SetSize(int64_t) { throw EWriteError("Stream write error"); }

int64_t DocumentByteStream::Seek(int64_t offset, SeekOrigin origin) {
  const int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? position_ : Size();
  // A seek before the start lands at 0; a seek past the end is kept and makes Read return 0.
  position_ = std::max<int64_t>(0, base + offset);
  return position_;
}

bool DocumentByteStream::CopyTo(ByteStream& dest, int64_t count) {
  if (count > Size() - position_) throw EReadError("Stream read error");
  bytes_.ForEachChunk(position_, position_ + count, [&](const uint8_t* data, size_t size) {
    dest.WriteBuffer(data, static_cast<int64_t>(size));
    return true;
  });
  position_ += count;
  return true;
}

}  // namespace engine
