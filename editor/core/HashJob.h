#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/core/DocumentBytes.h"
#include "engine/core/PieceSnapshot.h"

namespace editor {

// The inspector's checksum texts: CRC-32 as eight upper-case hex digits, MD5
// as 32 upper-case hex digits.
struct HashTexts {
  std::string crc;
  std::string md5;
  bool operator==(const HashTexts&) const = default;
};

// Both checksums of count bytes from `from`, read through the document's
// read interface piece by piece, never copied.
HashTexts ComputeHashes(const engine::DocumentBytes& bytes, int64_t from, int64_t count);
// The same, looking at cancelled between runs of at most kCancelCheckBytes
// bytes; raises EOperationCancelled once it is set.
inline constexpr size_t kCancelCheckBytes = size_t{1} << 20;
HashTexts ComputeHashes(const engine::DocumentBytes& bytes, int64_t from, int64_t count,
                        const std::atomic<bool>& cancelled);

// One checksum run over bytes that never change under it, so that it can run
// on a worker thread while the document is edited on. The snapshot keeps the
// sources it reads alive for as long as the job lives. Cancel may be called
// from any thread.
class HashJob {
 public:
  HashJob(engine::PieceSnapshot bytes, int64_t from, int64_t count);
  HashJob(const HashJob&) = delete;
  HashJob& operator=(const HashJob&) = delete;

  // Raises EOperationCancelled soon after Cancel(), and what the sources
  // raise (EReadError) when bytes cannot be read.
  HashTexts Run() const { return ComputeHashes(bytes_, from_, count_, cancelled_); }
  void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
  int64_t From() const { return from_; }
  int64_t Count() const { return count_; }

 private:
  const engine::PieceSnapshot bytes_;
  const int64_t from_;
  const int64_t count_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace editor
