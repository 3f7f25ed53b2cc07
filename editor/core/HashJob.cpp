/*
 * Computes a CRC-32 and an MD5 over a range of document bytes in one pass and writes both as
 * uppercase hex. The overload taking an atomic flag lets another thread stop the work, which
 * raises EOperationCancelled. HashJob keeps a piece snapshot with the range to hash.
 */
#include "editor/core/HashJob.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <utility>

#include "engine/core/EngineErrors.h"
#include "sysdata/core/CRC.h"
#include "sysdata/core/MD5.h"

namespace editor {

namespace {

HashTexts Hash(const engine::DocumentBytes& bytes, int64_t from, int64_t count, const std::atomic<bool>* cancelled) {
  // The CRC starts from all ones and is inverted when it is written out.
  uint32_t crc = 0xFFFFFFFFu;
  sysdata::Md5Context md5{};
  sysdata::Md5Start(md5);
  const auto checkCancel = [cancelled] {
    if (cancelled && cancelled->load(std::memory_order_relaxed)) throw engine::EOperationCancelled();
  };
  // Checked before any bytes are read, so a flag that is already set stops even an empty range.
  checkCancel();
  bytes.ForEachChunk(from, from + count, [&](const uint8_t* data, size_t size) {
    // A chunk may be a whole pasted block: look at the flag often enough to stop at once.
    while (size > 0) {
      // Each step hashes at most kCancelCheckBytes, so the flag is read at least that often within
      // a large chunk.
      const size_t run = std::min(size, kCancelCheckBytes);
      crc = sysdata::Crc32Add(crc, data, run);
      sysdata::Md5Add(md5, data, run);
      data += run;
      size -= run;
      checkCancel();
    }
    return true;
  });
  char crcText[16];
  // Eight zero-padded uppercase hex digits of the inverted CRC.
  std::snprintf(crcText, sizeof crcText, "%8.8" PRIX32, ~crc);
  HashTexts result{.crc = crcText, .md5 = sysdata::Md5Finish(md5)};
  // The MD5 text is uppercased to match the CRC text.
  std::transform(result.md5.begin(), result.md5.end(), result.md5.begin(),
                 [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
  return result;
}

}  // namespace

HashTexts ComputeHashes(const engine::DocumentBytes& bytes, int64_t from, int64_t count) {
  return Hash(bytes, from, count, nullptr);
}

HashTexts ComputeHashes(const engine::DocumentBytes& bytes, int64_t from, int64_t count,
                        const std::atomic<bool>& cancelled) {
  return Hash(bytes, from, count, &cancelled);
}

// The snapshot is moved into the job, which keeps its own copy of the snapshot object for as long
// as it lives.
HashJob::HashJob(engine::PieceSnapshot bytes, int64_t from, int64_t count)
    : bytes_(std::move(bytes)), from_(from), count_(count) {}

}  // namespace editor
