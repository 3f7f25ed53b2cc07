/*
 * Copies bytes between streams while reporting progress, and reads sources of unknown size to
 * their end into a growing memory stream. CopyWithProgress steps through the count one kCopyChunk
 * at a time but only marks chunks as pending. Pending bytes go through Transfer just before a
 * report, or once they reach kCopyBlock, so the callback always sees exactly the earlier chunks
 * copied. Report turns a cancel from the callback into EOperationCancelled, which stops either
 * copy partway.
 */
#include "engine/core/CopyWithProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineErrors.h"
#include "engine/core/MemoryStream.h"

namespace engine {

namespace {

// Moves n bytes. When either side is a memory block the bytes go straight
// between the other stream and the block, in one call; otherwise through a
// bounce buffer of one chunk.
void Transfer(ByteStream& source, ByteStream& dest, int64_t n) {
  // The count is zero when a report comes before any chunk is pending.
  if (n <= 0) return;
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
  // When CopyTo returns true it has already moved the bytes; false falls back to the chunked loop
  // below.
  if (source.CopyTo(dest, n)) return;
  static thread_local uint8_t buffer[kCopyChunk];
  for (int64_t done = 0; done < n; done += kCopyChunk) {
    const int64_t part = std::min(kCopyChunk, n - done);
    source.ReadBuffer(buffer, part);
    dest.WriteBuffer(buffer, part);
  }
}

void Report(const ProgressEvent& onProgress, ProgressKind kind, const std::string& name, int percent) {
  bool cancel = false;
  onProgress(kind, name, percent, cancel);
  if (cancel) throw EOperationCancelled();
}

}  // namespace

void CopyWithProgress(ByteStream& source, ByteStream& dest, int64_t count, ProgressKind kind,
                      const std::string& name, const ProgressEvent& onProgress) {
  if (count == -1) count = source.Size() - source.Position();
  int64_t left = count;
  int64_t pending = 0;  // bytes of chunks already passed but not yet moved
  // 255 matches no percent, so the first pass always reports 0.
  int last = 255;
  while (left > 0) {
    const int pct = static_cast<int>(std::lround(static_cast<double>(count - left) / static_cast<double>(count) * 100.0));
    // Every chunk of the last kCopyChunk bytes reports 100. For a count of 122880, the first pass
    // reports 0. The second pass moves the first 61440 bytes and reports 100. The Transfer after
    // the loop moves the rest.
    if (pct != last || left <= kCopyChunk) {
      last = left <= kCopyChunk ? 100 : pct;
      if (onProgress) {
        Transfer(source, dest, pending);
        pending = 0;
        Report(onProgress, kind, name, last);
      }
    }
    const int64_t n = left < kCopyChunk ? left : kCopyChunk;
    pending += n;
    left -= n;
    // Without a callback, chunks only travel in kCopyBlock batches.
    if (pending >= kCopyBlock) {
      Transfer(source, dest, pending);
      pending = 0;
    }
  }
  Transfer(source, dest, pending);
}

void CopyToEndWithProgress(ByteStream& source, MemoryStream& dest, ProgressKind kind, const std::string& name,
                           const ProgressEvent& onProgress) {
  int64_t at = dest.Position();
  int64_t block = kCopyChunk;
  bool started = false;
  for (;;) {
    // Room starts at one chunk and doubles, up to kCopyBlock, after each read that fills it; it is
    // capped by MemoryStream::kMaxSize.
    const int64_t room = std::min(block, MemoryStream::kMaxSize - at);
    if (room == 0) {
      uint8_t probe = 0;
      // At the size limit, one extra byte shows whether the source holds more than fits.
      if (source.Read(&probe, 1) > 0) throw EMPDatavisor(TooLargeText(at + 1));
      break;
    }
    // Memory grows before the read lands in it; the SetSize after the loop trims the unused room.
    dest.SetSize(std::max(dest.Size(), at + room));
    const int64_t n = source.Read(dest.Memory() + at, room);
    if (n <= 0) {
      if (source.LastError() != 0) throw EReadError("Stream read error (" + SystemErrorText(source.LastError()) + ")");
      break;
    }
    at += n;
    if (!started) {
      started = true;
      if (onProgress) Report(onProgress, kind, name, 0);
    }
    if (n == room) block = std::min(kCopyBlock, block * 2);
  }
  dest.SetSize(at);
  dest.SetPosition(at);
  if (started && onProgress) Report(onProgress, kind, name, 100);
}

}  // namespace engine
