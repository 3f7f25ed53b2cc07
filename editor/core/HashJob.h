#pragma once

#include <cstdint>
#include <string>

#include "engine/core/DocumentBytes.h"
#include "sysdata/core/MD5.h"

namespace editor {

// The inspector's checksum texts: CRC-32 as eight upper-case hex digits, MD5
// as 32 upper-case hex digits.
struct HashTexts {
  std::string crc;
  std::string md5;
  bool operator==(const HashTexts&) const = default;
};

// CRC-32 and MD5 of a run of bytes, computed a slice at a time so that a
// long run never holds up the window: the caller steps it between events and
// starts it again whenever the bytes may have changed. The bytes are read
// through the document's read interface, piece by piece, never copied.
class HashJob {
 public:
  // Hashes the count bytes from `from`; bytes must outlive the job.
  void Start(const engine::DocumentBytes& bytes, int64_t from, int64_t count);
  // Hashes up to maxBytes more; true once every byte is in.
  bool Step(int64_t maxBytes);
  bool Running() const { return running_; }
  bool Finished() const { return finished_; }
  void Stop() { running_ = false; }
  int64_t From() const { return from_; }
  int64_t Size() const { return size_; }
  // Valid once finished.
  const HashTexts& Result() const { return result_; }

 private:
  const engine::DocumentBytes* bytes_ = nullptr;
  int64_t from_ = 0;
  int64_t size_ = 0;
  int64_t done_ = 0;
  uint32_t crc_ = 0;
  sysdata::Md5Context md5_{};
  bool running_ = false;
  bool finished_ = false;
  HashTexts result_;
};

// Both checksums in one go.
HashTexts ComputeHashes(const engine::DocumentBytes& bytes, int64_t from, int64_t count);

}  // namespace editor
